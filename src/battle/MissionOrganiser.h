#pragma once
// One mission: its levels in order; inactive until selected.
#include <vector>

#include "platform/scene/World.h"

namespace dm {

class LevelOrganiser;

class MissionOrganiser : public eng::Behaviour {
  public:
    std::vector<eng::Ref<LevelOrganiser>> levelsArray;  // level l is entry l - 1
};

}  // namespace dm
