#include "player/FPSInputCS.h"

namespace dm {

void FPSInputCS::OnEnable() {
    // to do
}

void FPSInputCS::OnDisable() {
    // to do
}

void FPSInputCS::OnDestroy() {
    // to do
}

void FPSInputCS::OnJoystickMove(const std::string& /*joystickName*/, float /*x*/, float /*y*/) {
    // to do
}

void FPSInputCS::OnJoystickMoveEnd(const std::string& /*joystickName*/, float /*x*/, float /*y*/) {
    // to do
}

void FPSInputCS::StopAllMovements() {
    // to do
}

}  // namespace dm
