#pragma once
// Progress bar of the lighter widget family: a value 0..1 shown as the fill of its
// foreground sprite.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiCallbacks.h"

namespace eng {

class UISprite2;

class UIProgressBar2 : public Behaviour {
  public:
    Ref<UISprite2> foregroundWidget;  // sprite whose fill shows the value
    UiCallbacks<float> onChange;      // called with the new value when it changes

    // Current value, 0..1.
    float value() const { return value_; }
    // Sets the value (clamped to 0..1), updates the foreground and calls onChange if changed.
    void setValue(float v);
    // Pushes the value to the foreground again.
    void Awake() override;

  private:
    float value_ = 0.f;
};

}  // namespace eng
