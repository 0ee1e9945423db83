#include "player/WeaponControllercs.h"

namespace dm {

void WeaponControllercs::Awake() {
    // to do
}

void WeaponControllercs::Update() {
    // to do
}

void WeaponControllercs::TakeIn() {
    // to do
}

void WeaponControllercs::TakeOut() {
    // to do
}

}  // namespace dm
