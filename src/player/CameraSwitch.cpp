/*
 * Keeps cam2 off until switch2Cam2 swaps the cameras, then lets a delayed call broadcast the
 * fade-in.
 */
#include "player/CameraSwitch.h"

#include "platform/graphics/Camera.h"

namespace dm {

void CameraSwitch::Start() {
    if (eng::Camera* c = cam2.get()) c->setEnabled(false);
}

void CameraSwitch::switch2Cam2() {
    if (eng::Camera* c = cam2.get()) c->setEnabled(true);
    if (eng::Camera* c = cam1.get()) c->setEnabled(false);
    // The string must match the name registered in ENG_METHODS.
    Invoke("startMission", 2.f);
}

void CameraSwitch::startMission() {
    gameObject()->BroadcastMessage("FadeIN");
}

}  // namespace dm
