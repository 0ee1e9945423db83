#pragma once
// The game's scenes: registration by name and build index, and the persistent objects the
// first scene creates.

namespace dm {

// Build indices of the scenes.
constexpr int kSceneSplash = 0;
constexpr int kSceneMainMenu = 1;

// Registers every scene builder and object template (once per program).
void registerScenes();
// Creates the objects that live for the whole run (sound, score, game state), as the first
// scene does; safe to call again (duplicates remove themselves).
void createPersistentObjects();

}  // namespace dm
