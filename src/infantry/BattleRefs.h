#pragma once
// Lookups the enemy components share: the battle controller of the running scene and the
// objects of the level's bases.
#include <vector>

#include "platform/scene/World.h"

namespace dm {

class GameSceneController;

// The battle controller: the one the game state knows, else the first in the scene.
GameSceneController* findBattleController();

// The objects of the battle controller's bases, in its order (missing ones skipped).
std::vector<eng::Ref<eng::GameObject>> baseObjectsOf(const GameSceneController* controller);

// True while the battle lets enemies attack: alerted, started, neither won nor lost.
bool battleAllowsAttacks(const GameSceneController* controller);

}  // namespace dm
