#pragma once
// Hides a parachute on request.
#include "platform/scene/World.h"

namespace dm {

class DisableParachut : public eng::Behaviour {
    ENG_METHODS(DisableParachut, eng::Behaviour) {
        t.add("disableParachutt", &DisableParachut::disableParachutt);
    }

    eng::Ref<eng::GameObject> parachut;  // the parachute

    // Hides the parachute.
    void disableParachutt();
};

}  // namespace dm
