/*
 * Counts damage down to a single destruction, which spawns an effect, optionally blasts the
 * surroundings and then removes the object. Damage enters through setDamage, which runs
 * ShowEffect, and that calls ExplosionDamage for explosive obstacles.
 */
#include "player/ObstacleExplosion.h"

#include "core/Names.h"
#include "infantry/DamageManagercs.h"
#include "infantry/EnemyHealth.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace dm {

void ObstacleExplosion::setDamage(float val) {
    if (destroyed) return;
    health -= val;
    if (health <= 0.f) {
        // Set before the effects run, so later hits during the 0.1 s until removal return early.
        // With health 100, hits of 40 leave 60, 20 and -20, and the third destroys it.
        destroyed = true;
        ShowEffect();
    }
}

void ObstacleExplosion::ShowEffect() {
    if (!particleEffect.empty())
        if (eng::GameObject* fx =
                eng::Instantiate(particleEffect, transform()->position(), transform()->rotation()))
            eng::Destroy(fx, 3.f);
    if (Explosive) ExplosionDamage();
    eng::Destroy(gameObject(), 0.1f);
}

void ObstacleExplosion::ExplosionDamage() {
    const glm::vec3 pos = transform()->position();
    for (eng::Collider* c : eng::Physics::OverlapSphere(pos, ExplosionRadius)) {
        // Tag and health are looked up on the root, so a limb's collider still finds its enemy;
        // one with several colliders in range is handled once for each.
        eng::GameObject* root = c->transform()->root()->gameObject();
        if (root->CompareTag(tags::Enemy)) {
            if (auto* eh = root->GetComponent<EnemyHealth>()) {
                eh->setAirAttack();
                eh->DamageEnemy(false, false, 0);
            } else if (auto* older = root->GetComponent<DamageManagercs>()) {
                older->ApplyDamage(older->HP);  // kills outright, as it does every enemy
            }
        }
        if (eng::Rigidbody* rb = c->attachedRigidbody())
            rb->AddExplosionForce(200.f, pos, ExplosionRadius, 3.f);
    }
}

}  // namespace dm
