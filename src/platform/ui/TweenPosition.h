#pragma once
// Tweens an object's local position (an interface element's anchored position).
#include <glm/glm.hpp>

#include "platform/ui/UITweener.h"

namespace eng {

class TweenPosition : public UITweener {
  public:
    glm::vec3 from{0.f};  // position at factor 0
    glm::vec3 to{0.f};    // position at factor 1

    // Position at the current factor.
    glm::vec3 value() const;

  protected:
    void OnUpdate(float f, bool isFinished) override;
};

}  // namespace eng
