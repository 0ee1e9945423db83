#pragma once
// A hovering helicopter that fires its launcher on two timers once alerted and then chases
// random destination points.
#include <vector>

#include "platform/scene/World.h"

namespace dm {

class HeliAI : public eng::Behaviour {
    ENG_METHODS(HeliAI, eng::Behaviour) {
        t.add("heliFire", &HeliAI::heliFire);
        t.add("canChase", &HeliAI::canChase);
        t.add("heli_canStart", &HeliAI::heli_canStart);
    }

    bool canUpdate = false;                             // the chase is active
    std::vector<eng::Ref<eng::Transform>> heli_dest;    // destination points
    std::vector<eng::Ref<eng::Transform>> heli_origin;  // start points

    // Puts the helicopter at a random start point.
    void Start() override;
    // Chases a random destination and looks at the player.
    void Update() override;
    // Starts the firing timers and, 10 s later, the chase.
    void heli_canStart();
    // Starts the chase.
    void canChase();
    // Fires the helicopter's first launcher.
    void heliFire();
    // Destroys the helicopter's object.
    void destroyTank();
};

}  // namespace dm
