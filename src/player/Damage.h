#pragma once
// Impact of a projectile: decides which target takes which damage, and explodes. Works with
// the projectile kit's damage component on the same object (impact effect, owner, amount and
// target tags [0] enemy, [1] player base, [2] obstacle).
#include <string>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class Damage : public eng::Behaviour {
  public:
    // Kinds of projectile.
    enum class BulletType : int {
        Pistol = 0,
        MachineGun = 1,
        Sniper = 2,
        RPG = 3,
        None = 4,
        EnemyTankBullet = 5,
    };

    bool Explosive = false;                    // explodes with area damage when it goes off
    float ExplosionRadius = 1.f;               // radius of the area damage and the push
    float ExplosionForce = 1000.f;             // strength of the push
    bool HitedActive = true;                   // goes off on contact; false: on a timer
    float TimeActive = 0.f;                    // fuse when HitedActive is false
    float timetemp = 0.f;                      // time of launch
    bool isEnemyBullet = false;                // fired by an enemy
    bool isRocket = false;                     // a rocket: the explosion deals the damage
    bool damageFromBullet = false;             // carried along, never passed on
    BulletType bulletType = BulletType::None;  // kind of projectile

    // Leaves the impact to these rules instead of the kit's default.
    void Awake() override;
    // Ignores collisions with the owner and notes the launch time.
    void Start() override;
    // Goes off when the fuse ends.
    void Update() override;
    // Applies the impact rules.
    void OnCollisionEnter(const eng::Collision& collision) override;
    // Goes off: effect, explosion, then away.
    void Active();
    // Area damage and push.
    void ExplosionDamage();
    // Kit damage to a hit-point holder.
    void NormalDamage(const eng::Collision& collision);
    // The contact rules against the object hit (what OnCollisionEnter runs).
    void OnHit(eng::GameObject* other);
    // The area rules for one collider's object found in the blast, and its push.
    void BlastOn(eng::GameObject* colliderObject, eng::Rigidbody* body);

  private:
    eng::ProjectileDamage* kit() const;
    const std::string& targetTag(size_t i) const;
    void ignoreOwnerCollisions(eng::GameObject* owner);
    void pushBody(eng::Rigidbody* body);
    static eng::GameObject* hitObject(const eng::Collision& collision);
    bool wentOff_ = false;
    glm::vec3 surfaceNormal_{0.f, 1.f, 0.f};  // the normal where it struck
    eng::Ref<eng::GameObject> groundStruck_;  // the ground it struck, if that is what it hit
};

}  // namespace dm
