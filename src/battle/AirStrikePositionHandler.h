#pragma once
// An air strike zone: a point with a radius.
#include <vector>

#include "platform/scene/World.h"

namespace dm {

class AirStrikePositionHandler : public eng::Behaviour {
  public:
    float radius = 0.f;  // zone radius around this object's position

    // The objects whose colliders overlap the zone, in the order found.
    std::vector<eng::Ref<eng::GameObject>> GetObjects() const;
};

}  // namespace dm
