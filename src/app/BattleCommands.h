#pragma once
#include <string>

namespace dm {
// Registers the battle's automation command (expect.battle won|lost|running) and its fields
// of the run summary (result, kills, targets, health, mission, level); once.
void registerBattleScriptCommands();
// The state of the battle: the live one while a battle scene runs, else the last battle's
// recorded outcome; "none" when no battle ran.
std::string battleResultNow();
}  // namespace dm
