#pragma once
// Empty base of the hollow waypoint soldier.
#include "platform/scene/World.h"

namespace dm {

class BaseEnemyController : public eng::Behaviour {};

}  // namespace dm
