#pragma once
// Hides a parachute on request.
#include "platform/scene/World.h"

namespace dm {

class DisableParachut : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> parachut;  // the parachute

    // Hides the parachute.
    void disableParachutt();
};

}  // namespace dm
