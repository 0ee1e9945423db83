#pragma once
// Points a launcher at the first active muzzle of a list, so one missile slot fires from
// whichever weapon is shown (the turret's pod or the rocket launcher's tubes).
#include <vector>

#include "platform/scene/World.h"

namespace dm {

class ActiveMuzzle : public eng::Behaviour {
  public:
    std::vector<eng::Ref<eng::Transform>> muzzles;  // in order of preference

    // Hands the first active muzzle to the launcher on this object.
    void Update() override;
};

}  // namespace dm
