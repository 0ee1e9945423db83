#pragma once
// Fires a helicopter's launchers.
#include <vector>

#include "platform/audio/AudioSource.h"

namespace dm {

class HeliWeaponsController : public eng::Behaviour {
  public:
    std::vector<eng::Ref<eng::GameObject>> WeaponLists;  // objects with launchers
    int CurrentWeapon = 0;                               // the entry to fire
    eng::ClipPtr helisound;                              // not read

    // Fires the launcher of CurrentWeapon once when it exists.
    void LaunchWeapon();
    // Selects entry index, then fires it.
    void LaunchWeapon(int index);
    // Fires the first entry's launcher.
    void LaunchWeaponn();
    // Selects entry 0, then fires it.
    void helimachineFiring();
};

}  // namespace dm
