#pragma once
// Tap-to-start overlay that starts the enemy sounds.
#include "platform/scene/World.h"

namespace dm {

class TaptoPlay : public eng::Behaviour {
    ENG_METHODS(TaptoPlay, eng::Behaviour) { t.add("play_moveSound", &TaptoPlay::play_moveSound); }

    eng::Ref<eng::GameObject> joystic;  // movement stick, hidden

    // Hides the stick and stops time.
    void Start() override;
    // Starts the battle.
    void tapToStart();
    // The take-position call.
    void play_moveSound();
};

}  // namespace dm
