#pragma once
// The base shield: enemy bullets and rockets that hit it wear down the armour.
#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class ShieldDetection : public eng::Behaviour {
  public:
    // Passes the armour damage of the colliding projectile to the HUD.
    void OnCollisionEnter(const eng::Collision& collision) override;
};

}  // namespace dm
