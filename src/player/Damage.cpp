#include "player/Damage.h"

#include "battle/BaseDamageHandler.h"
#include "core/Names.h"
#include "hud/HitFeedback.h"
#include "infantry/DamageManagercs.h"
#include "infantry/EnemyHealth.h"
#include "platform/kits/HitPoints.h"
#include "platform/kits/ProjectileDamage.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "player/GroundSurface.h"
#include "player/ObstacleExplosion.h"
#include "player/PlayerHealth.h"
#include "vehicles/SuicideBomberHandler.h"

namespace dm {

namespace {

EnemyHealth* enemyHealthOfRoot(eng::GameObject* o) {
    return o ? o->transform()->root()->gameObject()->GetComponent<EnemyHealth>() : nullptr;
}

// The hit points of an older free-roaming soldier, which carries no EnemyHealth.
DamageManagercs* olderSoldierOfRoot(eng::GameObject* o) {
    return o ? o->transform()->root()->gameObject()->GetComponent<DamageManagercs>() : nullptr;
}

// What a bullet takes from an older soldier: a soldier's machine-gun hit, or the typed amount.
float olderSoldierDamage(Damage::BulletType type) {
    switch (type) {
        case Damage::BulletType::Pistol:
            return 20.f;
        case Damage::BulletType::MachineGun:
            return 40.f;
        case Damage::BulletType::Sniper:
            return 100.f;
        case Damage::BulletType::RPG:
            return 150.f;
        case Damage::BulletType::None:
            return float(EnemyHealth::machineGunDamageAt(0));
        case Damage::BulletType::EnemyTankBullet:
            break;
    }
    return 0.f;
}

}  // namespace

eng::ProjectileDamage* Damage::kit() const {
    return GetComponent<eng::ProjectileDamage>();
}

const std::string& Damage::targetTag(size_t i) const {
    static const std::string none;
    const eng::ProjectileDamage* k = kit();
    return k && i < k->targetTags.size() ? k->targetTags[i] : none;
}

void Damage::Awake() {
    // The impact rules below decide what a hit does; the kit only flies and reports.
    if (eng::ProjectileDamage* k = kit()) k->handleImpact = false;
}

void Damage::Start() {
    eng::ProjectileDamage* k = kit();
    if (k && k->owner) {
        ignoreOwnerCollisions(k->owner.get());
        timetemp = eng::Time::time();
    }
}

void Damage::Update() {
    if (!HitedActive && eng::Time::time() >= timetemp + TimeActive) Active();
}

void Damage::OnCollisionEnter(const eng::Collision& collision) {
    eng::GameObject* o = hitObject(collision);
    if (!collision.contacts.empty()) surfaceNormal_ = collision.contacts.front().normal;
    // A hit found by the kit's flight sweep reaches only the projectile; a bomber counts the
    // bullets that strike it as it would a physical contact.
    const eng::ProjectileDamage* k = kit();
    if (o && k && !o->destroyPending())
        if (auto* bomber = o->GetComponentInParent<SuicideBomberHandler>())
            bomber->OnCollisionEnter(k->asContact());
    OnHit(o);
}

void Damage::OnHit(eng::GameObject* o) {
    if (!o) return;
    // 1. An RPG goes off at once.
    if (bulletType == BulletType::RPG) Active();
    // 2.
    if (!HitedActive) return;
    // The player's rounds kick up the ground's dust where they strike it, in place of sparks
    // that would fly into the ground unseen; a round the rules let pass still leaves it.
    if (!isEnemyBullet && !isRocket && !Explosive && GroundSurface::of(o)) groundStruck_ = o;
    if (o->tag == tags::Particle || o->tag == gameObject()->tag) {
        if (groundStruck_) GroundSurface::kickUp(o, transform()->position(), surfaceNormal_);
        return;
    }

    // 3. Enemy fire hurts the player's bases, and the player's own body when it reaches it
    //    (a bullet that hits him takes what it would take from a base).
    if (isEnemyBullet) {
        if (o->tag == tags::Player) {
            const float amount = bulletType == BulletType::None              ? 0.5f
                                 : bulletType == BulletType::EnemyTankBullet ? 0.3f
                                                                             : 0.f;
            if (auto* base = o->GetComponent<BaseDamageHandler>()) {
                if (amount > 0.f) base->DamageBase(amount, false);
            } else if (auto* body = o->GetComponentInParent<PlayerHealth>()) {
                if (amount > 0.f) body->DamagePlayer(amount, false);
            }
        }
        Active();
        return;
    }
    // 4. An enemy part.
    if (!targetTag(0).empty() && o->tag == targetTag(0)) {
        if (!isRocket) {
            HitFeedback::noteHit(transform()->position());
            EnemyHealth* eh = enemyHealthOfRoot(o);
            if (DamageManagercs* older = eh ? nullptr : olderSoldierOfRoot(o))
                older->ApplyDamage(olderSoldierDamage(bulletType));
            switch (bulletType) {
                case BulletType::Pistol:
                    if (eh) eh->ApplyDamage(20);
                    break;
                case BulletType::MachineGun:
                    if (eh) eh->ApplyDamage(40);
                    break;
                case BulletType::Sniper:
                    if (eh) eh->ApplyDamage(100);
                    break;
                case BulletType::RPG:
                    if (eh) eh->ApplyDamage(150);
                    break;
                case BulletType::None:
                    if (eh) eh->DamageEnemy(true, false, 0);
                    break;
                case BulletType::EnemyTankBullet:
                    break;
            }
        }
        Active();
        return;
    }
    // 5. A destructible obstacle.
    if (!targetTag(2).empty() && o->tag == targetTag(2)) {
        if (auto* ob = o->GetComponent<ObstacleExplosion>()) {
            ob->setDamage(isRocket ? 300.f : 50.f);
            Active();
            return;
        }
    }
    // 6.
    Active();
}

void Damage::Active() {
    if (wentOff_) return;  // a projectile goes off once, however many contacts follow
    wentOff_ = true;
    eng::ProjectileDamage* k = kit();
    // 1.
    if (eng::GameObject* ground = groundStruck_.get())
        GroundSurface::kickUp(ground, transform()->position(), surfaceNormal_);
    else if (k && !k->impactEffect.empty())
        if (eng::GameObject* fx =
                eng::Instantiate(k->impactEffect, transform()->position(), transform()->rotation()))
            eng::Destroy(fx, 2.f);
    // 2.
    if (Explosive) ExplosionDamage();
    // 3.
    if (bulletType == BulletType::RPG)
        gameObject()->SendMessage("Kill");
    else
        eng::Destroy(gameObject());
}

void Damage::BlastOn(eng::GameObject* c, eng::Rigidbody* body) {
    if (!c) return;
    eng::GameObject* root = c->transform()->root()->gameObject();
    // 1. Enemies take rocket damage by upgrade level.
    if (!targetTag(0).empty() && root->tag == targetTag(0) && !isEnemyBullet) {
        if (auto* eh = root->GetComponent<EnemyHealth>()) {
            eh->DamageEnemy(false, false, 0);
            if (bulletType == BulletType::RPG) eh->ApplyDamage(150);
        } else if (auto* older = root->GetComponent<DamageManagercs>()) {
            older->ApplyDamage(float(EnemyHealth::rocketDamageAt(0)));
            if (bulletType == BulletType::RPG) older->ApplyDamage(150.f);
        }
    } else if (!targetTag(1).empty() && c->tag == targetTag(1)) {
        // 2. Enemy rockets hurting a base.
        if (auto* base = c->GetComponent<BaseDamageHandler>()) base->DamageBase(1.4f, false);
    } else if (!isEnemyBullet && !targetTag(2).empty() && c->tag == targetTag(2)) {
        // 3. Obstacles.
        if (auto* ob = c->GetComponent<ObstacleExplosion>())
            ob->setDamage(isRocket ? 800.f : 100.f);
    }
    // 4.
    pushBody(body);
}

}  // namespace dm

namespace dm {

// --- the parts that ask the physics world ---

void Damage::ignoreOwnerCollisions(eng::GameObject* owner) {
    auto* theirs = owner->GetComponent<eng::Collider>();
    auto* mine = GetComponent<eng::Collider>();
    if (theirs && mine && theirs->isActiveAndEnabled() && mine->isActiveAndEnabled())
        eng::Physics::IgnoreCollision(theirs, mine);
}

void Damage::pushBody(eng::Rigidbody* body) {
    if (body)
        body->AddExplosionForce(ExplosionForce, transform()->position(), ExplosionRadius, 3.f);
}

eng::GameObject* Damage::hitObject(const eng::Collision& collision) {
    if (collision.collider) return collision.collider->gameObject();
    return collision.gameObject;
}

void Damage::ExplosionDamage() {
    const glm::vec3 centre = transform()->position();
    for (eng::Collider* c : eng::Physics::OverlapSphere(centre, ExplosionRadius)) {
        if (!c || c->gameObject()->destroyPending()) continue;
        BlastOn(c->gameObject(), c->attachedRigidbody());
    }
}

void Damage::NormalDamage(const eng::Collision& collision) {
    eng::GameObject* o = hitObject(collision);
    eng::ProjectileDamage* k = kit();
    if (!o || !k) return;
    if (auto* hp = o->GetComponentInParent<eng::HitPoints>()) hp->ApplyDamage(k->damage);
}

}  // namespace dm
