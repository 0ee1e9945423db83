/*
 * Fires the launcher found on a chosen list entry; the selecting methods set CurrentWeapon and
 * then share the checked LaunchWeapon, while LaunchWeaponn fires entry 0 and leaves the selection
 * alone.
 */
#include "vehicles/HeliWeaponsController.h"

#include "platform/kits/ProjectileLauncher.h"

namespace dm {

namespace {

// The launcher on an entry of the list (on the object itself or below it).
eng::ProjectileLauncher* launcherOf(eng::GameObject* go) {
    if (!go) return nullptr;
    if (auto* l = go->GetComponent<eng::ProjectileLauncher>()) return l;
    return go->GetComponentInChildren<eng::ProjectileLauncher>(true);
}

}  // namespace

void HeliWeaponsController::LaunchWeapon() {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one. An invalid selection fires nothing.
    if (CurrentWeapon < 0 || size_t(CurrentWeapon) >= WeaponLists.size()) return;
    if (auto* l = launcherOf(WeaponLists[size_t(CurrentWeapon)].get())) l->Shoot();
}

void HeliWeaponsController::LaunchWeapon(int index) {
    CurrentWeapon = index;
    LaunchWeapon();
}

void HeliWeaponsController::LaunchWeaponn() {
    if (WeaponLists.empty()) return;
    if (auto* l = launcherOf(WeaponLists[0].get())) l->Shoot();
}

void HeliWeaponsController::helimachineFiring() {
    CurrentWeapon = 0;
    LaunchWeapon();
}

}  // namespace dm
