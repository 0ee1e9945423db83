#pragma once
// The game's scenes: registration by name and build index, and the persistent objects the
// first scene creates.
#include "platform/scene/Registries.h"

namespace dm {

// Build indices of the scenes.
constexpr int kSceneSplash = 0;
constexpr int kSceneMainMenu = 1;
constexpr int kSceneWeaponsUpgrade = 3;
constexpr int kSceneStore = 4;

// Registers the game's scenes.
void registerScenes(eng::SceneRegistry& r);
// Creates the objects that live for the whole run (sound, score, game state), as the first
// scene does; safe to call again (duplicates remove themselves).
void createPersistentObjects();

}  // namespace dm
