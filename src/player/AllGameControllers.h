#pragma once
// The battle's set of player controllers: id 0 the third-person character, 1..4 mounted
// weapons; also the switch between the machine gun and the rocket launcher.
#include <vector>

#include "platform/scene/World.h"

namespace dm {

class WeaponController;

class AllGameControllers : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> mainThirdPerson;  // the character rig, on whenever 0 is selected
    std::vector<eng::Ref<WeaponController>> allControllers;        // by controller id
    std::vector<eng::Ref<eng::GameObject>> allControllersCameras;  // camera rig by controller id
    int currentcontrollerId = 0;                                   // the selected controller id
    eng::Ref<eng::Transform> MiniGun;         // machine-gun turret (aim and launcher)
    eng::Ref<eng::Transform> RocketLauncher;  // rocket launcher beside the turret
    eng::Ref<eng::Transform> R_L_CrossHair;   // launcher that draws the rocket cross-hair
    eng::Ref<eng::GameObject> MiniMap;        // minimap canvas
    eng::Ref<eng::GameObject> MiniGun_Cam;    // machine-gun camera; not used
    eng::Ref<eng::GameObject> R_L_Cam;        // rocket-launcher camera; not used

    // Registers in the game state and selects controller 0.
    void Awake() override;
    // Selects controller 0 again.
    void Start() override;

    // Switches camera rig and controller object to id.
    void setCurrentControllerId(int id);
    // Switches the character rig on when controller 0 is current.
    void enableControllerWRTId();
    // The current controller (every enemy aims at its transform).
    WeaponController* getCurrentController() const;
    // The current controller id.
    int getCurrentControllerId() const;
    // Fires slot of the current controller (0 missile, 1 machine gun); true when a shot left.
    bool fire(int slot);
    // The current controller's launcher fire and reload animation.
    void FireRocketLauncher();
    // Moves controller id's object to t's world position.
    void setControllerPosition(eng::Transform* t, int id);
    // Sets each controller's free missiles from values.
    void setInitialMissiles(const std::vector<int>& values);
    // 0: machine gun, 1: rocket launcher, other values: nothing.
    void SwitchGun(int id);
    // Points the minimap at the rocket launcher or the machine gun.
    void ChangeMapMaker(eng::GameObject* map, bool rocket);
    // Hands the aim angles to the weapon being taken.
    void SwitchCamera(bool rocket);
    // Hides the cross-hairs of both mounted weapons.
    void HideCrossHair();
    // Shows the cross-hairs of both mounted weapons.
    void ShowCrossHair();
};

}  // namespace dm
