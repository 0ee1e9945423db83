#include "player/MouseLookingMachine.h"

namespace dm {

void MouseLookingMachine::Awake() {
    // to do
}

void MouseLookingMachine::Start() {
    // to do
}

void MouseLookingMachine::FixedUpdate() {
    // to do
}

void MouseLookingMachine::Update() {
    // to do
}

float MouseLookingMachine::ClampAngle(float /*angle*/, float /*min*/, float /*max*/) {
    return {};  // to do
}

void MouseLookingMachine::Stun(float /*val*/) {
    // to do
}

float MouseLookingMachine::RotationVal() const {
    return {};  // to do
}

}  // namespace dm
