#pragma once
// The battle scene "Drenmoor": the battlefield, the level records of the selected level from
// the level file, the player's rig, the HUD and the battle controller. A level that fails the
// level check is refused with the check's message and the game returns to the menu.
#include <string>
#include <vector>

#include "battle/LevelFile.h"
#include "platform/scene/Registries.h"

namespace dm {

// Build index of the battle scene.
constexpr int kSceneBattle = 2;

// Builds the battle scene for the game state's selected mission and level.
void buildBattleScene();
// Registers the enemy and player object templates (once per registry: a registry that has
// them already is left as it is).
void registerBattleTemplates(eng::TemplateRegistry& r);
// Faults of a level file for the battle (all levels when mission and level are 0), with the
// templates known to the given registry after the game's battle templates are added to it.
std::vector<std::string> checkLevelFileForBattle(const LevelFile& file, const std::string& name,
                                                 eng::TemplateRegistry& templates, int mission = 0,
                                                 int level = 0);
// The same, against a registry of the game's battle templates alone.
std::vector<std::string> checkLevelFileForBattle(const LevelFile& file, const std::string& name);

}  // namespace dm
