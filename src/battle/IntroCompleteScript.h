#pragma once
// Ends the level intro by itself 11 s after it starts.
#include "platform/scene/World.h"

namespace dm {

class IntroCompleteScript : public eng::Behaviour {
    ENG_METHODS(IntroCompleteScript, eng::Behaviour) {
        t.add("startScene", &IntroCompleteScript::startScene);
    }

    bool isCrossed = false;  // not read

    // Schedules startScene 11 s later.
    void OnEnable() override;
    // Sends "SkipIntro" to the HUD, as the skip button does.
    void startScene();
};

}  // namespace dm
