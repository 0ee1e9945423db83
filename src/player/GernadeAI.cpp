/*
 * Start throws the grenade and schedules Damage by name; Damage then spawns the effect, hurts
 * enemies in range, pushes loose bodies and destroys the grenade.
 */
#include "player/GernadeAI.h"

#include "core/Names.h"
#include "infantry/DamageManagercs.h"
#include "infantry/EnemyHealth.h"
#include "platform/core/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace dm {

void GernadeAI::Start() {
    // 1.
    body = GetComponent<eng::Rigidbody>();
    // The fuse runs from Start and does not depend on touching anything.
    Invoke("Damage", lifeTime);
    // 2.
    force = eng::Random::Range(force - 20.f, force);
    // 3.
    const glm::vec3 dir = transform()->forward() + 0.28f * transform()->right();
    // The direction is not normalised: the sideways 0.28 makes it about 1.04 long, so a force of
    // 40, drawn anew from 20 to 40, gives an impulse of roughly 21 to 42.
    if (eng::Rigidbody* b = body.get()) b->AddForce(dir * force, eng::ForceMode::Impulse);
}

void GernadeAI::Damage() {
    const glm::vec3 pos = transform()->position();
    // 1.
    if (!effect.empty())
        if (eng::GameObject* fx = eng::Instantiate(effect, pos, transform()->rotation()))
            eng::Destroy(fx, 2.f);
    // 2.
    for (eng::Collider* c : eng::Physics::OverlapSphere(pos, range)) {
        // The collider may sit on a body part, so the tag and the health are looked up on the
        // root.
        eng::GameObject* root = c->transform()->root()->gameObject();
        if (root->CompareTag(tags::Enemy)) {
            if (auto* eh = root->GetComponent<EnemyHealth>())
                eh->DamageEnemy(false, false, 0);
            else if (auto* older = root->GetComponent<DamageManagercs>())
                older->ApplyDamage(float(EnemyHealth::rocketDamageAt(0)));
        }
        // The push reaches bodies of non-enemies too, but leaves out the grenade's own.
        if (eng::Rigidbody* rb = c->attachedRigidbody())
            if (rb != body.get()) rb->AddExplosionForce(30.f, pos, 30.f, 3.f);
    }
    // 3.
    eng::Destroy(gameObject());
}

}  // namespace dm
