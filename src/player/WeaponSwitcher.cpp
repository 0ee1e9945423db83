#include "player/WeaponSwitcher.h"

namespace dm {

void WeaponSwitcher::Awake() {
    // to do
}

void WeaponSwitcher::Start() {
    // to do
}

void WeaponSwitcher::Update() {
    // to do
}

void WeaponSwitcher::OnPressedState() {
    // to do
}

void WeaponSwitcher::OnReleaseState() {
    // to do
}

void WeaponSwitcher::Fire() {
    // to do
}

void WeaponSwitcher::check_Fire_pos() {
    // to do
}

void WeaponSwitcher::check_Missile_pos() {
    // to do
}

void WeaponSwitcher::leftClick() {
    // to do
}

void WeaponSwitcher::rightClick() {
    // to do
}

void WeaponSwitcher::airstrike_fire() {
    // to do
}

void WeaponSwitcher::health_consume() {
    // to do
}

void WeaponSwitcher::selectSotre() {
    // to do
}

void WeaponSwitcher::disableSorePopUp() {
    // to do
}

void WeaponSwitcher::disableStorePOP() {
    // to do
}

void WeaponSwitcher::Skip_btnListener() {
    // to do
}

void WeaponSwitcher::enable_rocket() {
    // to do
}

void WeaponSwitcher::setPlayer_asTank() {
    // to do
}

void WeaponSwitcher::setPlayer_asCharacter() {
    // to do
}

}  // namespace dm
