#include "player/PlayerEventListener.h"

namespace dm {

void PlayerEventListener::OnEnable() {
    // to do
}

void PlayerEventListener::OnDisable() {
    // to do
}

void PlayerEventListener::OnDestroy() {
    // to do
}

void PlayerEventListener::OnJoystickMove(const std::string& /*joystickName*/, float /*x*/,
                                         float /*y*/) {
    // to do
}

void PlayerEventListener::OnJoystickMoveEnd(const std::string& /*joystickName*/, float /*x*/,
                                            float /*y*/) {
    // to do
}

void PlayerEventListener::OnButtonPress(const std::string& /*buttonName*/) {
    // to do
}

void PlayerEventListener::OnButtonRelease(const std::string& /*buttonName*/) {
    // to do
}

void PlayerEventListener::playDieAnimation() {
    // to do
}

void PlayerEventListener::playWiningAnimation() {
    // to do
}

void PlayerEventListener::setPointer(eng::Transform* /*t*/) {
    // to do
}

}  // namespace dm
