#pragma once
// The battle's heads-up display: one canvas with every panel, gauge, read-out and button of
// the HUD, carrying the UIController and the end, continue, pause, store and pop-up panels.
#include <string>
#include <vector>

#include "platform/scene/World.h"

namespace dm {

// Builds the HUD canvas from its layout files (data/ui/hud.json and the panels it includes) in
// the active scene and returns its root object ("BattleHud"). Wires the player rig's parts
// (controller set, character, camera listener) when they exist. A refused layout builds
// nothing: the faults are logged and added to faults, and the result is nullptr.
eng::GameObject* buildBattleHud(std::vector<std::string>* faults = nullptr);
// Checks the HUD's layout files without building anything; one line per fault.
std::vector<std::string> checkBattleHudLayout();
// Adds the HUD's own element kinds (the press-and-release fire button) to the layout format.
void registerHudLayoutComponents();

}  // namespace dm
