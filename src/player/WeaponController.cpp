#include "player/WeaponController.h"

namespace dm {

void WeaponController::Update() {
    // to do
}

void WeaponController::LaunchWeapon() {
    // to do
}

void WeaponController::LaunchWeapon(int /*index*/) {
    // to do
}

void WeaponController::LaunchWeaponn() {
    // to do
}

void WeaponController::RocketFire() {
    // to do
}

void WeaponController::MakeGunIdle() {
    // to do
}

void WeaponController::AirStrikeWeapon() {
    // to do
}

void WeaponController::HideMachineGuns() {
    // to do
}

void WeaponController::HideRocketLauncher() {
    // to do
}

}  // namespace dm
