#pragma once
// Tweens a field of view: of the target component when set, otherwise of the first component
// on this object that has one (the camera).
#include "platform/scene/Ref.h"
#include "platform/ui/UITweener.h"

namespace eng {

class Component;
class FieldOfViewTarget;

class TweenFOV : public UITweener {
  public:
    float from = 60.f;  // field of view at factor 0, degrees
    float to = 60.f;    // field of view at factor 1, degrees

    // Drives this component's field of view (it must implement FieldOfViewTarget).
    void setTarget(Component* c);
    // The field of view being driven, or nullptr.
    FieldOfViewTarget* target() const;
    // Field of view at the current factor.
    float value() const;

  protected:
    void OnUpdate(float f, bool isFinished) override;

  private:
    Ref<Component> target_;
};

}  // namespace eng
