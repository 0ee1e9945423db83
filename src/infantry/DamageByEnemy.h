#pragma once
// An enemy projectile; works with the projectile kit's damage component on the same object
// (impact effect, owner, damage amount 20, target tags).
#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class DamageByEnemy : public eng::Behaviour {
  public:
    bool Explosive = false;         // explodes only by its fuse
    float ExplosionRadius = 20.f;   // radius of the area damage and the push
    float ExplosionForce = 1000.f;  // strength of the push
    bool HitedActive = true;        // goes off on contact; false: on a timer
    float TimeActive = 0.f;         // fuse when HitedActive is false
    float timetemp = 0.f;           // time of launch

    // Leaves the impact to these rules instead of the kit's default.
    void Awake() override;
    // Ignores collisions with the owner and notes the launch time.
    void Start() override;
    // Goes off when the fuse ends.
    void Update() override;
    // Goes off on contact.
    void OnCollisionEnter(const eng::Collision& collision) override;
    // Goes off: effect, explosion, then away.
    void Active();
    // Area damage and push.
    void ExplosionDamage();
    // Kit damage to a hit-point holder.
    void NormalDamage(const eng::Collision& collision);
    // The contact rules against the object hit (what OnCollisionEnter runs).
    void OnHit(eng::GameObject* other);

  private:
    eng::ProjectileDamage* kit() const;
    bool wentOff_ = false;
};

}  // namespace dm
