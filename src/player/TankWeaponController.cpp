#include "player/TankWeaponController.h"

namespace dm {

void TankWeaponController::Update() {
    // to do
}

void TankWeaponController::machineFire() {
    // to do
}

void TankWeaponController::tankRocket() {
    // to do
}

void TankWeaponController::pos1Rocket() {
    // to do
}

void TankWeaponController::pos2Rocket() {
    // to do
}

void TankWeaponController::LaunchWeapon() {
    // to do
}

void TankWeaponController::LaunchWeapon(int /*index*/) {
    // to do
}

void TankWeaponController::LaunchWeaponn() {
    // to do
}

}  // namespace dm
