#pragma once
// A trigger zone along the level that raises a message when the player reaches it.
#include <string>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class PopUpPoints : public eng::Behaviour {
    ENG_METHODS(PopUpPoints, eng::Behaviour) {
        t.add("EventreceiverCB", &PopUpPoints::EventreceiverCB);
    }

    bool isCrossed = false;     // the zone has fired
    std::string msg;            // message; empty for the checkpoint praise
    bool isEventBased = false;  // waits for OK, then switches controller
    int id = 0;                 // controller to switch to after OK

    // Raises the message once.
    void OnTriggerEnter(eng::Collider* other) override;
    // OK pressed: switch to controller id (1 to 3).
    void EventreceiverCB();
};

}  // namespace dm
