#pragma once
// The character's gun switch and grenade throw animation.
#include <vector>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class PlayerAnimationHandler : public eng::Behaviour {
  public:
    std::vector<eng::Ref<eng::GameObject>> guns;  // one per character gun
    eng::Ref<eng::Animator> animator;             // the character's animator
    int currentGunId = 0;                         // gun shown

    // Shows gun id instead of the current one.
    void enableGun(int id);
    // Triggers "Gernade".
    void PlayGernadeAnimation();
};

}  // namespace dm
