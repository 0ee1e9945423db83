#pragma once
// The guns of one player controller: slot 0 missiles, slot 1 machine gun, slot 2 an
// optional second machine gun.
#include <vector>

#include "platform/scene/World.h"

namespace dm {

class UIController;

class WeaponController : public eng::Behaviour {
    ENG_METHODS(WeaponController, eng::Behaviour) {
        t.add("MakeGunIdle", &WeaponController::MakeGunIdle);
    }

    std::vector<eng::Ref<eng::GameObject>> WeaponLists;  // the guns, each with a launcher
    int CurrentWeapon = 0;                               // slot of the last shot
    bool doubleMachine = false;                // two machine guns fire alternately at random
    int initialMissileCount = 1;               // free missiles in this level
    eng::Ref<eng::GameObject> RocketLauncher;  // launcher model that gets "Fire" and "Reloading"
    static inline bool desktopKeys = true;     // the F and G keys fire (desktop builds)

    // Desktop keys: F fires a missile by the HUD's stock rule, G slots 1 and 2.
    void Update() override;
    // Fires CurrentWeapon when that slot exists; true when a shot left.
    bool LaunchWeapon();
    // Selects index (1 becomes 1 or 2 with two machine guns) and fires it; true when a shot left.
    bool LaunchWeapon(int index);
    // Fires slot 1 unchecked.
    void LaunchWeaponn();
    // Launcher model fire, then reload 0.75 s later.
    void RocketFire();
    // Sends "Reloading" to the launcher model.
    void MakeGunIdle();
    // Shows the air strike of the older registry.
    void AirStrikeWeapon();
    // Shows the rocket launcher and hides the machine guns.
    void HideMachineGuns();
    // Hides the rocket launcher and shows the machine guns.
    void HideRocketLauncher();

  private:
    eng::Ref<UIController> hud_;  // the battle's HUD, found on the first F press
};

}  // namespace dm
