#pragma once
// A stand-in character's roll: plays "Roll_Forward" on its clip player, then the run.
#include "platform/scene/World.h"

namespace dm {

class PlayerFakeAnim : public eng::Behaviour {
    ENG_METHODS(PlayerFakeAnim, eng::Behaviour) {
        t.add("PlayRoleAnim", &PlayerFakeAnim::PlayRoleAnim);
        t.add("PlayRunAnim", &PlayerFakeAnim::PlayRunAnim);
    }

    // Plays "Roll_Forward" and, a second later, PlayRunAnim.
    void PlayRoleAnim();
    // Does nothing.
    void PlayRunAnim();
};

}  // namespace dm
