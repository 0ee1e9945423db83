#pragma once
// Unused aim marker.
#include "platform/scene/World.h"

namespace dm {

class EnemyPointingAI : public eng::Behaviour {
  private:
    bool flag_ = false;  // not used
};

}  // namespace dm
