#pragma once
// The glowing streak of a round in flight, on a child of the round: it trails behind the nose
// by as much as the round has flown, up to its full length, so that it never reaches back past
// the muzzle (into the gunner's sights).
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
    bool full_ = false;
};

}  // namespace dm
