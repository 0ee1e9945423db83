#include "infantry/DamageByEnemy.h"

#include "battle/ShieldDetection.h"
#include "core/Names.h"
#include "infantry/DamageManager.h"
#include "infantry/EnemyHealth.h"
#include "platform/kits/ProjectileDamage.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

namespace dm {

namespace {

eng::GameObject* hitObject(const eng::Collision& collision) {
    if (collision.collider) return collision.collider->gameObject();
    return collision.gameObject;
}

}  // namespace

eng::ProjectileDamage* DamageByEnemy::kit() const {
    return GetComponent<eng::ProjectileDamage>();
}

void DamageByEnemy::Awake() {
    if (eng::ProjectileDamage* k = kit()) k->handleImpact = false;
}

void DamageByEnemy::Start() {
    eng::ProjectileDamage* k = kit();
    if (!k || !k->owner) return;
    auto* theirs = k->owner->GetComponent<eng::Collider>();
    if (!theirs) return;
    if (auto* mine = GetComponent<eng::Collider>()) eng::Physics::IgnoreCollision(theirs, mine);
    timetemp = eng::Time::time();
}

void DamageByEnemy::Update() {
    if (!HitedActive && eng::Time::time() >= timetemp + TimeActive) Active();
}

void DamageByEnemy::OnCollisionEnter(const eng::Collision& collision) {
    eng::GameObject* o = hitObject(collision);
    // A hit found by the kit's flight sweep reaches only the projectile; the shield hears of
    // it as of a physical contact.
    const eng::ProjectileDamage* k = kit();
    if (o && k && k->isActiveAndEnabled() && k->hasHit() && !o->destroyPending())
        if (ShieldDetection* shield = o->GetComponent<ShieldDetection>())
            shield->OnCollisionEnter(k->asContact());
    OnHit(o);
}

void DamageByEnemy::OnHit(eng::GameObject* o) {
    if (!o || !HitedActive) return;
    if (o->CompareTag(tags::Particle) || o->tag == gameObject()->tag) return;
    // An explosive shell waits for its fuse.
    if (Explosive) return;
    Active();
}

void DamageByEnemy::Active() {
    if (wentOff_) return;  // a projectile goes off once
    wentOff_ = true;
    // When another impact component on the projectile already went off, it showed the
    // impact; the blast and the removal still follow.
    eng::ProjectileDamage* k = kit();
    if (k && !k->impactEffect.empty() && !gameObject()->destroyPending())
        if (eng::GameObject* fx =
                eng::Instantiate(k->impactEffect, transform()->position(), transform()->rotation()))
            eng::Destroy(fx, 3.f);
    if (Explosive) ExplosionDamage();
    eng::Destroy(gameObject());
}

void DamageByEnemy::ExplosionDamage() {
    const glm::vec3 centre = transform()->position();
    for (eng::Collider* c : eng::Physics::OverlapSphere(centre, ExplosionRadius)) {
        if (!c || c->gameObject()->destroyPending()) continue;
        // Enemy blasts hurt enemies too.
        if (c->gameObject()->CompareTag(tags::Enemy))
            if (auto* eh = c->transform()->root()->gameObject()->GetComponent<EnemyHealth>())
                eh->DamageEnemy(false, false, 0);
        if (eng::Rigidbody* body = c->attachedRigidbody())
            body->AddExplosionForce(ExplosionForce, centre, ExplosionRadius, 3.f);
    }
}

void DamageByEnemy::NormalDamage(const eng::Collision& collision) {
    eng::GameObject* o = hitObject(collision);
    if (!o) return;
    const eng::ProjectileDamage* k = kit();
    if (auto* dm = o->GetComponent<DamageManager>()) dm->ApplyDamage(k ? k->damage : 20);
}

}  // namespace dm
