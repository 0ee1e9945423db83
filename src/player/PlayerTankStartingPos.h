#pragma once
// Marks where the player's vehicle starts.
#include "platform/scene/World.h"

namespace dm {

class PlayerTankStartingPos : public eng::Behaviour {};

}  // namespace dm
