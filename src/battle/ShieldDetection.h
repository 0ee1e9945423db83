#pragma once
// The base shield: enemy bullets and rockets that hit it wear down the armour.
#include <string>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class ShieldDetection : public eng::Behaviour {
  public:
    // Passes the armour damage of the colliding projectile to the HUD.
    void OnCollisionEnter(const eng::Collision& collision) override;
    // Armour damage of a projectile by its object name (0 for anything else).
    static float armourDamageOf(const std::string& name);
};

}  // namespace dm
