#pragma once
// The lamps on the back of the rocket launcher, one per round it holds: lit green while the
// round is there (the player's missiles plus the free ones of the manned weapon), dark once
// fired.
#include <vector>

#include "platform/scene/World.h"

namespace eng {
class MeshRenderer;
}

namespace dm {

class WeaponController;

class LauncherRounds : public eng::Behaviour {
  public:
    std::vector<eng::Ref<eng::MeshRenderer>> lamps;  // in firing order
    eng::Ref<WeaponController> weapons;              // whose free missiles count

    // Rounds the launcher holds now.
    int rounds() const;
    // Lamps lit now.
    int litLamps() const { return lit_; }

    void Update() override;

  private:
    int lit_ = 0;
    int shown_ = -1;  // the count the lamps show
};

}  // namespace dm
