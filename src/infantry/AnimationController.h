#pragma once
// General animator switch of a soldier, bound to scene events.
#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class AnimationController : public eng::Behaviour {
  public:
    eng::Ref<eng::Animator> anim;  // the soldier's animator

    // Walking.
    void Walk();
    // Running.
    void Run();
    // Attacking.
    void Attack();
    // Neither walking nor running.
    void CalmDown();
    // Idle.
    void Idle();
    // Hit reaction.
    void CanHit();
    // Death.
    void CanDie();
};

}  // namespace dm
