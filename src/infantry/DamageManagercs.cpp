/*
 * Passes each hit to the soldier before lowering its own HP, which is counted separately from the
 * soldier's.
 */
#include "infantry/DamageManagercs.h"

#include "infantry/Enemy.h"

namespace dm {

void DamageManagercs::Start() {
    enemyRef = GetComponent<Enemy>();
}

void DamageManagercs::ApplyDamage(float damage) {
    if (HP <= 0.f) return;
    if (enemyRef) enemyRef->GetHit(damage);
    HP -= damage;
    if (HP <= 0.f) eng::Destroy(gameObject(), 3.f);
}

}  // namespace dm
