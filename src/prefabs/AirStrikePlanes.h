#pragma once
// The strike planes of the air strike: three jets in a V that fly straight ahead over the
// battlefield with the roar of their pass, until the strike removes them.
#include "platform/scene/World.h"

namespace dm {

// Moves its object along its forward axis at a steady speed (the planes' path).
class PlaneFlight : public eng::Behaviour {
  public:
    float speed = 100.f;  // metres per second

    // One step along the forward axis.
    void Update() override;
};

// Registers "air_strike_planes".
void registerAirStrikeTemplates(eng::TemplateRegistry& r);

}  // namespace dm
