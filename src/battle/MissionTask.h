#pragma once
// Kill counts of a battle by kind: index 0 soldiers, 1 tanks, 2 helicopters.
#include <array>

namespace dm {

class LevelOrganiser;

struct MissionTask {
    int enemiesCount = 1;                    // not read
    int tankCount = 0;                       // not read
    int heliCount = 0;                       // not read
    std::array<int, 3> listOfTask{0, 0, 0};  // counts by kind

    // The kill progress: all zero.
    MissionTask() = default;
    // The targets of a level: its soldiers, tanks and helicopters to destroy.
    explicit MissionTask(const LevelOrganiser& level);
};

}  // namespace dm
