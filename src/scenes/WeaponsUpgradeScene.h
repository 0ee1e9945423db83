#pragma once
// The weapon upgrade screen: the gun models on their showcase anchors, the screen's layout
// (data/ui/weapons.json) bound to its controllers, and the price tables of data/weapons.json.
#include <string>
#include <vector>

#include "platform/scene/World.h"

namespace dm {

class StoreWeaponUiController;

inline const std::string kWeaponsLayout = "ui/weapons.json";

// Builds the screen: the showcase (models and anchors) at the top of the scene and the layout
// under parent (a canvas, or nullptr for a canvas of its own). A refused price file leaves the
// guns without upgrades (said on the screen and in the log); a refused layout builds no screen
// and returns nullptr. Faults go to faults when given.
StoreWeaponUiController* buildWeaponScreen(eng::GameObject* parent,
                                           std::vector<std::string>* faults = nullptr);

// The "WeaponsUpgrade" scene: a camera on the showcase and the screen.
void buildWeaponsUpgradeScene();

}  // namespace dm
