#include "player/MouseLooking.h"

namespace dm {

void MouseLooking::Start() {
    // to do
}

void MouseLooking::Update() {
    // to do
}

float MouseLooking::ClampAngle(float /*angle*/, float /*min*/, float /*max*/) {
    return {};  // to do
}

void MouseLooking::Stun(float /*val*/) {
    // to do
}

void MouseLooking::SetOriginalRot() {
    // to do
}

void MouseLooking::setControllerPositionTemp() {
    // to do
}

}  // namespace dm
