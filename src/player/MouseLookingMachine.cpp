/*
 * Turns one mounted weapon by a finger drag while it is the selected controller and the battle is
 * running. Start and FixedUpdate fetch the selected id; Update compares it with machineId, picks
 * the touch zone and lets aim::scan work on this component. The resulting yaw and pitch are then
 * composed onto the base rotation captured in Start.
 */
#include "player/MouseLookingMachine.h"

#include "battle/GameSceneController.h"
#include "core/GameController.h"
#include "platform/input/Input.h"
#include "player/AllGameControllers.h"
#include "player/TouchAim.h"

namespace dm {

void MouseLookingMachine::Awake() {
    const int w = eng::Input::screenWidth();
    const int h = eng::Input::screenHeight();
    bounds = glm::vec4(0.f, 0.f, float(w / 6), float(h));
}

void MouseLookingMachine::Start() {
    originalRotation = transform()->rotation();
    refGameSceneController = eng::FindObjectOfType<GameSceneController>();
    if (AllGameControllers* set = GameController::Instance()->refAllController.get())
        cId = set->getCurrentControllerId();
}

void MouseLookingMachine::FixedUpdate() {
    // Fetching the id on each physics step picks up a weapon switch; with no controller set, the
    // last id stays.
    if (AllGameControllers* set = GameController::Instance()->refAllController.get())
        cId = set->getCurrentControllerId();
}

void MouseLookingMachine::Update() {
    // 1. Only the manned weapon turns, and only while the battle runs.
    if (cId < 1 || cId > 4 || cId != machineId) return;
    const GameSceneController* gsc = refGameSceneController.get();
    if (!gsc || !gsc->isGameStarted || gsc->isGameOver || gsc->isGameCompleted) return;

    const int w = eng::Input::screenWidth();
    aim::Rules rules;
    if (leftTouch) {
        rules.tracking = aim::Tracking::Strict;
        rules.k = 0.4f;
        // About 80% of the width: at 1980 pixels, 600 + 990 = 1590.
        rules.zoneMaxX = float(w) / 3.3f + float(w / 2);
    } else {
        rules.tracking = aim::Tracking::RightZone;
        rules.k = 0.5f;
        rules.zoneMinX = float(w / 2 - w / 6);
    }
    // 2. to 6.
    const aim::Result res = aim::scan(*this, rules);
    // Stored before the early return, so RotationVal can change even in a frame that leaves the
    // weapon still.
    if (res.turnDirection) RotationValue = *res.turnDirection;
    if (!res.apply) return;

    // 7. and 8.
    const glm::quat qx = aim::yaw(rotationX);
    const glm::quat qy = aim::pitch(rotationY + stunY);
    if (bothAxis) {
        transform()->setLocalRotation(originalRotation * qx * qy);
    } else {
        // In split mode the pitch goes here and the yaw to forRoot; without a forRoot the yaw is
        // not applied.
        transform()->setLocalRotation(originalRotation * qy);
        if (eng::Transform* r = forRoot.get()) r->setLocalRotation(originalRotation * qx);
    }
    // 9.
    rotationXtemp = rotationX;
    rotationYtemp = rotationY;
}

float MouseLookingMachine::ClampAngle(float angle, float min, float max) {
    return aim::clampAngle(angle, min, max);
}

void MouseLookingMachine::Stun(float val) {
    stunY = val;
}

float MouseLookingMachine::RotationVal() const {
    return RotationValue;
}

}  // namespace dm
