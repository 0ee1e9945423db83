#pragma once
// Paratroopers: a helicopter that drops them once it chases, and the soldier who comes down
// under a parachute and joins the fight on landing.
#include <string>

#include "platform/scene/World.h"

namespace dm {

class ParaDrop : public eng::Behaviour {
  public:
    std::string trooper;   // template of the figure under its parachute
    int troops = 2;        // how many jump
    float after = 14.f;    // seconds from the alert to the first jump
    float between = 1.6f;  // seconds between jumps
    int dropped = 0;       // how many have jumped

    // Starts the count to the first jump (the helicopter has been alerted).
    void arm();
    void Update() override;

  private:
    float clock_ = -1.f;  // seconds since arm(), below 0 before
};

class ParachuteFall : public eng::Behaviour {
  public:
    std::string soldier;    // template of the soldier who takes over on the ground
    float fallSpeed = 5.f;  // metres per second under the canopy
    float ground = 0.f;     // height of the field
    float standFor = 0.8f;  // seconds on the ground before the soldier moves off
    int health = 100;       // the soldier's starting health
    bool landed = false;    // on the ground, parachute gone

    void Update() override;

  private:
    float stood_ = 0.f;
    bool handedOver_ = false;
};

}  // namespace dm
