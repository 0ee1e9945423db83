#pragma once
// Draws a round's streak out behind its nose by as much as the round has flown, up to the
// streak's full length, so that it never reaches back past the muzzle (into the gunner's
// sights). It stretches the round's own model along its flight; once full it rests.
#include "platform/scene/World.h"

namespace dm {

class TracerStreak : public eng::Behaviour {
  public:
    float length = 2.6f;  // metres of the full streak

    void Start() override;
    void LateUpdate() override;

  private:
    void stretch();
    glm::vec3 from_{0.f};
};

}  // namespace dm
