#pragma once
// Flies an enemy projectile straight along its forward axis at a fixed speed on its
// kinematic body, so the physics sweep catches thin targets between two steps; the
// projectile goes away when its lifetime ends.
#include "platform/scene/World.h"

namespace dm {

class TracerFlight : public eng::Behaviour {
  public:
    float speed = 120.f;    // metres per second
    float lifetime = 2.5f;  // seconds before the projectile is removed unhit

    // Schedules the removal.
    void Start() override;
    // Moves one step along the forward axis.
    void FixedUpdate() override;
};

}  // namespace dm
