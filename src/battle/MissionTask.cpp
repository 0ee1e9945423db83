#include "battle/MissionTask.h"

namespace dm {

MissionTask::MissionTask(const LevelOrganiser& /*level*/) {
    // to do
}

}  // namespace dm
