#pragma once
// Hit points of the free-roaming soldier.
#include "platform/scene/World.h"

namespace dm {

class Enemy;

class DamageManagercs : public eng::Behaviour {
  public:
    float HP = 100.f;                     // hit points
    eng::Ref<eng::GameObject> explosion;  // not used
    eng::Ref<Enemy> enemyRef;             // the soldier on the same object

    // Takes the soldier.
    void Start() override;
    // Passes the damage on and removes the object at zero.
    void ApplyDamage(float damage);
};

}  // namespace dm
