#pragma once
// Tweens an object's local scale.
#include <glm/glm.hpp>

#include "platform/ui/UITweener.h"

namespace eng {

class TweenScale : public UITweener {
  public:
    glm::vec3 from{1.f};  // scale at factor 0
    glm::vec3 to{1.f};    // scale at factor 1

    // Scale at the current factor.
    glm::vec3 value() const;

  protected:
    void OnUpdate(float f, bool isFinished) override;
};

}  // namespace eng
