#pragma once
// The automation commands of the game core (waiting, scenes, settings, clock, sound, quit).

namespace dm {
// Registers the core commands with the script registry (once).
void registerCoreScriptCommands();
}  // namespace dm
