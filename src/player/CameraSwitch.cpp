#include "player/CameraSwitch.h"

namespace dm {

void CameraSwitch::Start() {
    // to do
}

void CameraSwitch::switch2Cam2() {
    // to do
}

void CameraSwitch::startMission() {
    // to do
}

}  // namespace dm
