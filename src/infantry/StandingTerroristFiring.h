#pragma once
// Activates a group of standing terrorists.
#include <vector>

#include "platform/scene/World.h"

namespace dm {

class StandingTerroristFiring : public eng::Behaviour {
    ENG_METHODS(StandingTerroristFiring, eng::Behaviour) {
        t.add("activateStandingTerrorist", &StandingTerroristFiring::activateStandingTerrorist);
    }

    std::vector<eng::Ref<eng::GameObject>> terroist;  // the group
    eng::Ref<eng::GameObject> grandparent;            // their parent object

    // Activates the group 1 s later.
    void activateTerrorist();
    // Activates the parent and every member.
    void activateStandingTerrorist();
};

}  // namespace dm
