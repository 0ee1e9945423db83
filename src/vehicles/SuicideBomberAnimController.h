#pragma once
// Animation switch of a suicide bomber.
#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class SuicideBomberAnimController : public eng::Behaviour {
  public:
    eng::Ref<eng::Animator> anim;  // the bomber's animator, found on creation

    // Takes the animator.
    void Awake() override;
    // Sets "idle".
    void Idle();
    // Fires "die".
    void Die();
};

}  // namespace dm
