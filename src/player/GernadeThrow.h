#pragma once
// Throws hand grenades from the character's hand.
#include <string>

#include "platform/scene/World.h"

namespace dm {

class GernadeThrow : public eng::Behaviour {
  public:
    std::string Gernade;              // grenade template
    eng::Ref<eng::Transform> origin;  // the hand

    // Spawns a grenade at the hand, facing the thrower's way.
    void ThroughIt();
};

}  // namespace dm
