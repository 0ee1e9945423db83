#include "player/MouseLookingMachineTovik.h"

#include "core/GameController.h"
#include "hud/UIController.h"
#include "platform/input/Input.h"
#include "player/TouchAim.h"

namespace dm {

void MouseLookingMachineTovik::Awake() {
    const int w = eng::Input::screenWidth();
    const int h = eng::Input::screenHeight();
    bounds = glm::vec4(0.f, 0.f, float(w / 6), float(h));
}

void MouseLookingMachineTovik::Start() {
    if (eng::GameObject* r = Rotation.get())
        originalRotation = r->transform()->rotation();
    else
        originalRotation = transform()->localRotation();
    // The rigid body of the turret, once physics exists, keeps its rotation frozen.
}

bool MouseLookingMachineTovik::dragAllowed() {
    if (!hud_ && ++hudSearch_ % 30 == 1) hud_ = eng::FindObjectOfType<UIController>();
    if (!hud_) return true;  // alone (tests, tools): every touch and the mouse aim
    GameController* gc = GameController::Instance();
    if (!gc->canTouch) {
        index = -1;
        dragWasOn_ = false;
        return false;
    }
    // The drag area has just been pressed: take the finger the HUD handed over, so a press
    // that began before this component saw the flag still aims without a jump.
    if (!dragWasOn_ && index < 0 && gc->touchIndex >= 1 &&
        gc->touchIndex <= eng::Input::touchCount()) {
        index = gc->touchIndex - 1;
        controllerPositionTemp = controllerPositionNext =
            aim::screenPoint(eng::Input::GetTouch(index));
    }
    dragWasOn_ = true;
    return true;
}

void MouseLookingMachineTovik::Update() {
    // 1. Frozen while IsChange is set.
    if (IsChange) return;
    // Without a drag on the HUD the touches are not read, but the angles that others write
    // (the firing positions, the weapon switch) still turn the weapon.
    const bool reading = dragAllowed();

    const float w = float(eng::Input::screenWidth());
    aim::Rules rules;
    if (leftTouch) {
        rules.tracking = aim::Tracking::Strict;
        rules.k = 0.4f;
        rules.zoneMaxX = w / 3.3f + float(eng::Input::screenWidth() / 2);
    } else {
        rules.tracking = aim::Tracking::RightZone;
        rules.k = 0.5f;
        rules.zoneMinX = float(eng::Input::screenWidth() / 2 - eng::Input::screenWidth() / 6);
    }
    // 2. to 6.
    if (reading) {
        if (!aim::scan(*this, rules).apply) return;
    } else {
        // A kick still settles while no finger drags.
        sensitivityY = sensitivityX;
        stunY = stunY + (0.f - stunY) / 20.f;
        if (rotationX >= 360.f || rotationX <= -360.f) rotationX = rotationXtemp = 0.f;
        rotationX = ClampAngle(rotationX, minimumX, maximumX);
        rotationY = ClampAngle(rotationY, minimumY, maximumY);
    }

    // 7. and 8.
    const glm::quat qx = aim::yaw(rotationX);
    const glm::quat qy = aim::pitch(rotationY + stunY);
    if (bothAxis) {
        transform()->setLocalRotation(originalRotation * qx * qy);
        if (eng::GameObject* o = OtherObject.get())
            o->transform()->setLocalRotation(transform()->localRotation());
        if (eng::GameObject* cam = Cam.get()) {
            const float t = glm::clamp(4.5f * eng::Time::deltaTime(), 0.f, 1.f);
            cam->transform()->setRotation(
                glm::slerp(cam->transform()->rotation(), transform()->rotation(), t));
        }
    } else {
        transform()->setLocalRotation(originalRotation * qy);
        if (eng::Transform* r = forRoot.get()) r->setLocalRotation(originalRotation * qx);
    }
    // 9.
    rotationXtemp = rotationX;
    rotationYtemp = rotationY;
}

float MouseLookingMachineTovik::ClampAngle(float angle, float min, float max) {
    return aim::clampAngle(angle, min, max);
}

void MouseLookingMachineTovik::Stun(float val) {
    stunY = val;
}

void MouseLookingMachineTovik::ChangePosition() {
    index = -1;
}

float MouseLookingMachineTovik::GetRotationX() const {
    return rotationX;
}

float MouseLookingMachineTovik::GetRotationY() const {
    return rotationY;
}

void MouseLookingMachineTovik::EnableTouch() {}

}  // namespace dm
