#pragma once
// The weapon upgrade screen: the gun models on their showcase anchors, the screen's layout
// (data/ui/weapons.json) bound to its controllers, and the price tables of data/weapons.json.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/World.h"

namespace dm {

class StoreWeaponUiController;
class UIScreensHandler;

inline const std::string kWeaponsLayout = "ui/weapons.json";

// Builds the screen: the showcase (a room with its camera, the anchors and the models) at
// showcaseAt and the layout under parent (a canvas, or nullptr for a canvas of its own). With
// mainCamera the showcase camera is the scene's main one; otherwise it draws over the scene's
// own view while the screen is up (the showcase is shown and hidden with the screen). A refused
// price file leaves the guns without upgrades (said on the screen and in the log); a refused layout
// builds no screen and returns nullptr. Faults go to faults when given.
StoreWeaponUiController* buildWeaponScreen(eng::GameObject* parent,
                                           std::vector<std::string>* faults = nullptr,
                                           glm::vec3 showcaseAt = glm::vec3(0.f),
                                           bool mainCamera = true);

// The screen as one of the menu's numbered screens: built under screen (an element of the
// menu's canvas), its showcase far from the menu's backdrop with a camera that draws over the
// menu while the screen is up, and its play button hidden until OnPlayButton (a start from
// level selection) asks for it. With the menu's screen handler, the menu's top bar takes the
// place of the screen's own (coins and title) and Play switches to the loading screen.
StoreWeaponUiController* buildMenuWeaponScreen(eng::GameObject* screen,
                                               UIScreensHandler* screens = nullptr,
                                               std::vector<std::string>* faults = nullptr);

// The "WeaponsUpgrade" scene: a camera on the showcase and the screen.
void buildWeaponsUpgradeScene();

}  // namespace dm
