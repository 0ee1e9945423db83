#include "player/AllGameControllers.h"

namespace dm {

void AllGameControllers::Awake() {
    // to do
}

void AllGameControllers::Start() {
    // to do
}

void AllGameControllers::setCurrentControllerId(int /*id*/) {
    // to do
}

void AllGameControllers::enableControllerWRTId() {
    // to do
}

WeaponController* AllGameControllers::getCurrentController() const {
    return {};  // to do
}

int AllGameControllers::getCurrentControllerId() const {
    return {};  // to do
}

void AllGameControllers::fire(int /*slot*/) {
    // to do
}

void AllGameControllers::FireRocketLauncher() {
    // to do
}

void AllGameControllers::setControllerPosition(eng::Transform* /*t*/, int /*id*/) {
    // to do
}

void AllGameControllers::setInitialMissiles(const std::vector<int>& /*values*/) {
    // to do
}

void AllGameControllers::SwitchGun(int /*id*/) {
    // to do
}

void AllGameControllers::ChangeMapMaker(eng::GameObject* /*map*/, bool /*rocket*/) {
    // to do
}

void AllGameControllers::SwitchCamera(bool /*rocket*/) {
    // to do
}

void AllGameControllers::HideCrossHair() {
    // to do
}

void AllGameControllers::ShowCrossHair() {
    // to do
}

}  // namespace dm
