/*
 * Holds two joystick subscriptions while enabled and turns their events into messages to its own
 * object. A release takes the same path as a move, with both axes at zero.
 */
#include "player/FPSInputCS.h"

#include "platform/kits/JoystickEvents.h"

namespace dm {

void FPSInputCS::OnEnable() {
    // Drops earlier subscriptions first, so a repeated enable does not relay each move twice.
    unsubscribe();
    // The callbacks capture this, so they must be unsubscribed before the object goes away.
    subs_.push_back(eng::JoystickEvents::subscribeMove(
        [this](const std::string& n, float x, float y) { OnJoystickMove(n, x, y); }));
    subs_.push_back(eng::JoystickEvents::subscribeMoveEnd(
        [this](const std::string& n) { OnJoystickMoveEnd(n, 0.f, 0.f); }));
}

void FPSInputCS::OnDisable() {
    unsubscribe();
}

void FPSInputCS::OnDestroy() {
    unsubscribe();
}

void FPSInputCS::unsubscribe() {
    for (int id : subs_) eng::JoystickEvents::unsubscribe(id);
    // With the ids cleared, a second call does nothing, as when OnDestroy follows OnDisable.
    subs_.clear();
}

void FPSInputCS::OnJoystickMove(const std::string& joystickName, float x, float y) {
    if (joystickName != "Move_Turn_Joystick") return;
    gameObject()->SendMessage("setHorizontal", x);
    gameObject()->SendMessage("setVertical", y);
}

void FPSInputCS::OnJoystickMoveEnd(const std::string& joystickName, float x, float y) {
    OnJoystickMove(joystickName, x, y);
}

void FPSInputCS::StopAllMovements() {
    gameObject()->SendMessage("setHorizontal", 0);
    gameObject()->SendMessage("setVertical", 0);
}

}  // namespace dm
