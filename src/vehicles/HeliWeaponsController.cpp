#include "vehicles/HeliWeaponsController.h"

namespace dm {

void HeliWeaponsController::LaunchWeapon() {
    // to do
}

void HeliWeaponsController::LaunchWeapon(int /*index*/) {
    // to do
}

void HeliWeaponsController::LaunchWeaponn() {
    // to do
}

void HeliWeaponsController::helimachineFiring() {
    // to do
}

}  // namespace dm
