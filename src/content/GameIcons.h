#pragma once
// The game's icons (coins, kits, stars, the HUD and menu buttons), drawn in code.

namespace dm {

// Adds every game icon to the sprites the engine's atlas draws.
void registerGameIcons();

}  // namespace dm
