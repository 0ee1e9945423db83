#include "player/WeaponAmmoManagerCS.h"

namespace dm {

void WeaponAmmoManagerCS::setAmmos(int /*gunId*/, int /*clipSize*/, int /*totalBullets*/) {
    // to do
}

void WeaponAmmoManagerCS::AddAmmos(int /*count*/) {
    // to do
}

void WeaponAmmoManagerCS::setDefaultGuns(const std::vector<int>& /*gunsIndex*/) {
    // to do
}

}  // namespace dm
