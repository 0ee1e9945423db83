#pragma once
// The battle scene "Drenmoor": the battlefield, the level records of the selected level from
// the level file, the player's rig, the HUD and the battle controller. A level that fails the
// level check is refused with the check's message and the game returns to the menu.
#include <string>
#include <vector>

#include "battle/LevelFile.h"

namespace dm {

// Build index of the battle scene.
constexpr int kSceneBattle = 2;

// Builds the battle scene for the game state's selected mission and level.
void buildBattleScene();
// Registers the enemy and player object templates (once per program).
void registerBattleTemplates();
// True when the battle can instantiate a template of that name.
bool battleTemplateExists(const std::string& name);
// Faults of a level file for the battle (all levels when mission and level are 0), after the
// game's templates are registered.
std::vector<std::string> checkLevelFileForBattle(const LevelFile& file, const std::string& name,
                                                 int mission = 0, int level = 0);

}  // namespace dm
