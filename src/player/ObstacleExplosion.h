#pragma once
// A destructible obstacle; an explosive one kills the enemies around it.
#include <string>

#include "platform/scene/World.h"

namespace dm {

class ObstacleExplosion : public eng::Behaviour {
  public:
    float health = 100.f;          // damage it can take
    float ExplosionRadius = 15.f;  // blast radius when explosive
    bool destroyed = false;        // set once, when health runs out
    bool Explosive = false;        // blows up
    std::string particleEffect;    // effect template spawned when destroyed

    // Takes damage; destroyed at zero.
    void setDamage(float val);
    // Effect, blast and removal.
    void ShowEffect();
    // Kills the enemies within the radius and pushes bodies.
    void ExplosionDamage();
};

}  // namespace dm
