#pragma once
// Tweens an object's local rotation between two sets of Euler angles (degrees).
#include <glm/glm.hpp>

#include "platform/ui/UITweener.h"

namespace eng {

class TweenRotation : public UITweener {
  public:
    glm::vec3 from{0.f};  // Euler degrees at factor 0
    glm::vec3 to{0.f};    // Euler degrees at factor 1

    // Euler degrees at the current factor.
    glm::vec3 value() const;

  protected:
    void OnUpdate(float f, bool isFinished) override;
};

}  // namespace eng
