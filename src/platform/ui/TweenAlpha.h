#pragma once
// Tweens the alpha of the object's canvas group when it has one (everything below fades),
// otherwise of every graphic on the object.
#include "platform/ui/UITweener.h"

namespace eng {

class TweenAlpha : public UITweener {
  public:
    float from = 1.f;  // alpha at factor 0
    float to = 1.f;    // alpha at factor 1

    // Alpha at the current factor.
    float value() const;

  protected:
    void OnUpdate(float f, bool isFinished) override;
};

}  // namespace eng
