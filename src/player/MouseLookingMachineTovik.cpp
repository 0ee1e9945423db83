#include "player/MouseLookingMachineTovik.h"

namespace dm {

void MouseLookingMachineTovik::Awake() {
    // to do
}

void MouseLookingMachineTovik::Start() {
    // to do
}

void MouseLookingMachineTovik::Update() {
    // to do
}

float MouseLookingMachineTovik::ClampAngle(float /*angle*/, float /*min*/, float /*max*/) {
    return {};  // to do
}

void MouseLookingMachineTovik::Stun(float /*val*/) {
    // to do
}

void MouseLookingMachineTovik::ChangePosition() {
    // to do
}

float MouseLookingMachineTovik::GetRotationX() const {
    return {};  // to do
}

float MouseLookingMachineTovik::GetRotationY() const {
    return {};  // to do
}

void MouseLookingMachineTovik::EnableTouch() {
    // to do
}

}  // namespace dm
