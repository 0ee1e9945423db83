/*
 * Turns a level's settings into kill targets, with zero tanks or helicopters when those parameters
 * are absent.
 */
#include "battle/MissionTask.h"

#include "battle/LevelOrganiser.h"

namespace dm {

MissionTask::MissionTask(const LevelOrganiser& level) {
    listOfTask = {level.totalhumanEnemies, level.tankParams ? level.tankParams->enemiesCount : 0,
                  level.HeliParams ? level.HeliParams->enemiesCount : 0};
}

}  // namespace dm
