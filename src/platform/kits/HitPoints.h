#pragma once
// Hit points of something the projectile kit can damage (a crate, a target, a dummy).
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/scene/World.h"

namespace eng {

class HitPoints : public Behaviour {
  public:
    int HP = 100;                // hit points left
    std::string deathEffect;     // template spawned where it dies ("" = none)
    ClipPtr hitSound;            // played at its position on each hit (none = silent)
    bool destroyOnDeath = true;  // the object is destroyed when HP reaches 0

    // Takes damage; at 0 it dies once (effect, "OnDeath" message, destruction).
    void ApplyDamage(int damage);
    // True once HP has reached 0.
    bool dead() const { return dead_; }

  private:
    bool dead_ = false;
};

}  // namespace eng
