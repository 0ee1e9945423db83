#pragma once
// Animator switch of a wave soldier.
#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class BaseEnemyAnimController : public eng::Behaviour {
  public:
    eng::Ref<eng::Animator> Anim;  // the object's animator, taken on creation

    // Takes the animator.
    void Awake() override;
    // "canWalk" on.
    void Walk();
    // "canRun" on.
    void Run();
    // "Hit" off, "canFire" on.
    void Fire();
    // "Hit" on.
    void Hit();
    // One of "Die1" to "Die4" at random.
    void Die();
};

}  // namespace dm
