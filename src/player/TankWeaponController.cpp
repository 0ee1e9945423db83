/*
 * Fires a vehicle's guns by slot. The four named shots store their slot in CurrentWeapon and share
 * one bounds-checked path to the launcher, while LaunchWeaponn shoots slot 1 and leaves
 * CurrentWeapon alone.
 */
#include "player/TankWeaponController.h"

#include "platform/kits/ProjectileLauncher.h"

namespace dm {

namespace {

eng::ProjectileLauncher* launcherOf(eng::GameObject* go) {
    if (!go) return nullptr;
    if (auto* l = go->GetComponent<eng::ProjectileLauncher>()) return l;
    // With true the search also takes in inactive children, so a hidden gun is still found.
    return go->GetComponentInChildren<eng::ProjectileLauncher>(true);
}

}  // namespace

// The C and V keys of the original tank had no effect; nothing to poll.
void TankWeaponController::Update() {}

void TankWeaponController::machineFire() {
    LaunchWeapon(0);
}

void TankWeaponController::tankRocket() {
    LaunchWeapon(1);
}

void TankWeaponController::pos1Rocket() {
    LaunchWeapon(2);
}

void TankWeaponController::pos2Rocket() {
    LaunchWeapon(3);
}

void TankWeaponController::LaunchWeapon() {
    if (CurrentWeapon < 0 || size_t(CurrentWeapon) >= WeaponLists.size()) return;
    if (auto* l = launcherOf(WeaponLists[size_t(CurrentWeapon)].get())) l->Shoot();
}

void TankWeaponController::LaunchWeapon(int index) {
    // Stored before it is checked: an index out of range stays here, and LaunchWeapon() fires
    // nothing until another is set.
    CurrentWeapon = index;
    LaunchWeapon();
}

void TankWeaponController::LaunchWeaponn() {
    if (WeaponLists.size() > 1)
        if (auto* l = launcherOf(WeaponLists[1].get())) l->Shoot();
}

}  // namespace dm
