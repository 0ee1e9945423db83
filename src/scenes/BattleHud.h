#pragma once
// The battle's heads-up display: one canvas with every panel, gauge, read-out and button of
// the HUD, carrying the UIController and the end, continue, pause, store and pop-up panels.
#include "platform/scene/World.h"

namespace dm {

// Builds the HUD canvas in the active scene and returns its root object ("BattleHud").
// Wires the player rig's parts (controller set, character, camera listener) when they exist.
eng::GameObject* buildBattleHud();

}  // namespace dm
