#pragma once
// The battle scene's list of missions.
#include <vector>

#include "platform/scene/World.h"

namespace dm {

class MissionOrganiser;

class MissionHandler : public eng::Behaviour {
  public:
    std::vector<eng::Ref<MissionOrganiser>> missionArray;  // mission m is entry m - 1
};

}  // namespace dm
