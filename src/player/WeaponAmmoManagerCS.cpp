/*
 * Forwards each call as a message to its own game object; the three numbers of setAmmos travel as
 * one vector, so their order matters.
 */
#include "player/WeaponAmmoManagerCS.h"

namespace dm {

void WeaponAmmoManagerCS::setAmmos(int gunId, int clip, int totalBullets) {
    gameObject()->SendMessage("setAmmosJS", std::vector<int>{gunId, clip, totalBullets});
}

void WeaponAmmoManagerCS::AddAmmos(int count) {
    gameObject()->SendMessage("addAmmosJS", count);
}

void WeaponAmmoManagerCS::setDefaultGuns(const std::vector<int>& gunsIndex) {
    gameObject()->SendMessage("setDefaultGunsJS", gunsIndex);
}

}  // namespace dm
