#pragma once
// Scene trigger that switches to the tank.
#include "platform/scene/World.h"

namespace dm {

class SwitchtoTank : public eng::Behaviour {
  public:
    // Toggles the character/tank switch.
    void switch_toTank();
};

}  // namespace dm
