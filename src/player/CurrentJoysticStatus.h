#pragma once
// Which of the two joysticks the older soldier/tank scenes show.
#include "platform/scene/World.h"

namespace dm {

class CurrentJoysticStatus : public eng::Behaviour {
  public:
    bool joystic1 = false;  // the first joystick layout is in use

    // Registers in the older registry.
    void Awake() override;
    // Sets joystic1.
    void Start() override;
};

}  // namespace dm
