/*
 * Turns touch drags into a look rotation while the battle runs. aim::scan works on this object's
 * state and tells whether to apply it; Update then builds yaw and pitch on top of
 * originalRotation. With a root set, this object takes the yaw and the root the pitch; without
 * one, this object takes both.
 */
#include "player/MouseLooking.h"

#include "battle/GameSceneController.h"
#include "core/GameController.h"
#include "platform/input/Input.h"
#include "player/TouchAim.h"

namespace dm {

void MouseLooking::Start() {
    originalRotation = transform()->localRotation();
    refGameSceneController = eng::FindObjectOfType<GameSceneController>();
    // Takes the base rotation again after 2 s, so a pose changed since Start becomes the new base.
    Invoke("SetOriginalRot", 2.f);
}

void MouseLooking::Update() {
    // 1. Only while the battle runs and the HUD's drag panel is pressed.
    const GameSceneController* gsc = refGameSceneController.get();
    if (!gsc || !gsc->isGameStarted || gsc->isGameOver || gsc->isGameCompleted) return;
    if (!GameController::Instance()->canTouch) {
        index = -1;
        return;
    }

    const int w = eng::Input::screenWidth();
    aim::Rules rules;
    rules.tracking = aim::Tracking::Loose;
    rules.k = 0.3f;
    // On a screen 1200 wide this gives 600 - 500 = 100.
    rules.zoneMinX = float(w / 2) - float(w) / 2.4f;
    // 2. to 6.
    if (!aim::scan(*this, rules).apply) return;

    // 7. and 8.
    const glm::quat qx = aim::yaw(rotationX);
    // stunY is added only to the pitch applied here, so rotationY does not absorb it.
    const glm::quat qy = aim::pitch(rotationY + stunY);
    if (eng::Transform* r = root.get()) {
        transform()->setLocalRotation(originalRotation * qx);
        // Keeps the yaw alone, dropping pitch and roll that originalRotation may bring in.
        transform()->setLocalEulerAngles({0.f, transform()->localEulerAngles().y, 0.f});
        r->setLocalRotation(originalRotation * qy);
        r->setLocalEulerAngles({r->localEulerAngles().x, 0.f, 0.f});
    } else {
        transform()->setLocalRotation(originalRotation * qx * qy);
        const glm::vec3 e = transform()->localEulerAngles();
        // Combining yaw and pitch on a tilted base can bring in roll, so it is zeroed.
        transform()->setLocalEulerAngles({e.x, e.y, 0.f});
    }
    // 9.
    rotationXtemp = rotationX;
    rotationYtemp = rotationY;
}

float MouseLooking::ClampAngle(float angle, float min, float max) {
    return aim::clampAngle(angle, min, max);
}

void MouseLooking::Stun(float val) {
    stunY = val;
}

void MouseLooking::SetOriginalRot() {
    originalRotation = transform()->localRotation();
}

void MouseLooking::setControllerPositionTemp() {
    const int n = eng::Input::touchCount();
    const int ti = GameController::Instance()->touchIndex;
    // touchIndex counts from 1 here: 1 reads touch 0, and with two touches an index of 3 leaves
    // both positions unchanged.
    if (n < 1 || ti > n || ti < 1) return;
    controllerPositionTemp = controllerPositionNext =
        aim::screenPoint(eng::Input::GetTouch(ti - 1));
}

}  // namespace dm
