#pragma once
// Every clip the game plays, made in code with the engine's synthesis toolkit.
#include <string>
#include <vector>

namespace dm {

// Registers a generator for every clip name of gameClipNames() in the engine's clip library.
void registerGameClips();
// The names of every clip the game plays, grouped as music, interface, weapons, explosions,
// vehicles, bases, people and voices.
std::vector<std::string> gameClipNames();

}  // namespace dm
