#pragma once
// The guns of an enemy vehicle: 0 machine gun, 1 main rocket, 2 and 3 side rockets.
#include <vector>

#include "platform/scene/World.h"

namespace dm {

class TankWeaponController : public eng::Behaviour {
  public:
    std::vector<eng::Ref<eng::GameObject>> WeaponLists;  // the guns, each with a launcher
    int CurrentWeapon = 0;                               // slot of the last shot

    // Key polling that has no effect.
    void Update() override;
    // Fires slot 0.
    void machineFire();
    // Fires slot 1.
    void tankRocket();
    // Fires slot 2.
    void pos1Rocket();
    // Fires slot 3.
    void pos2Rocket();
    // Fires CurrentWeapon when that slot exists.
    void LaunchWeapon();
    // Selects index and fires it.
    void LaunchWeapon(int index);
    // Fires slot 1 unchecked.
    void LaunchWeaponn();
};

}  // namespace dm
