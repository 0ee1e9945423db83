#pragma once
// Receives the level's gun settings that WeaponAmmoManagerCS relays by message and applies
// them to the character's gun launchers: which guns are carried, clip sizes, rounds in
// reserve, and pick-ups.
#include <vector>

#include "platform/scene/World.h"

namespace dm {

class CharacterGunAmmo : public eng::Behaviour {
    ENG_METHODS(CharacterGunAmmo, eng::Behaviour) {
        t.add("setDefaultGunsJS", &CharacterGunAmmo::setDefaultGunsJS);
        t.add("setAmmosJS", &CharacterGunAmmo::setAmmosJS);
        t.add("addAmmosJS", &CharacterGunAmmo::addAmmosJS);
    }

    std::vector<eng::Ref<eng::GameObject>> guns;  // gun objects by gun id, each with a launcher
    std::vector<int> carried;                     // gun ids the character carries

    // The guns the level starts with.
    void setDefaultGunsJS(std::vector<int> ids);
    // {gun id, clip size, total rounds}: a full clip and the rest in reserve.
    void setAmmosJS(std::vector<int> values);
    // A pick-up: rounds added to the reserve of every carried gun.
    void addAmmosJS(int count);
};

}  // namespace dm
