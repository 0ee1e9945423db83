#pragma once
// Switches from the first camera to the second and starts the mission.
#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class CameraSwitch : public eng::Behaviour {
    ENG_METHODS(CameraSwitch, eng::Behaviour) {
        t.add("startMission", &CameraSwitch::startMission);
    }

    eng::Ref<eng::Camera> cam1;  // first camera
    eng::Ref<eng::Camera> cam2;  // second camera

    // Disables cam2.
    void Start() override;
    // Enables cam2, disables cam1 and starts the mission 2 s later.
    void switch2Cam2();
    // Broadcasts "FadeIN".
    void startMission();
};

}  // namespace dm
