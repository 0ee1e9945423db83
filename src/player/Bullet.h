#pragma once
// A simple straight bullet that lives 2 s.
#include "platform/scene/World.h"

namespace dm {

class Bullet : public eng::Behaviour {
  public:
    float startTime = 0.f;  // real time of the first frame

    // Notes the start time.
    void Start() override;
    // Moves forward, then goes away after 2 s.
    void Update() override;
};

}  // namespace dm
