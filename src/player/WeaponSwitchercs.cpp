#include "player/WeaponSwitchercs.h"

namespace dm {

void WeaponSwitchercs::Start() {
    // to do
}

void WeaponSwitchercs::Update() {
    // to do
}

void WeaponSwitchercs::OnGUI() {
    // to do
}

eng::Sequence WeaponSwitchercs::PreviousWeapon() {
    co_return;  // to do
}

eng::Sequence WeaponSwitchercs::NextWeapon() {
    co_return;  // to do
}

}  // namespace dm
