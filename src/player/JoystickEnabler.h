#pragma once
// Shows a controller panel's movement stick.
#include "platform/scene/World.h"

namespace dm {

class JoystickEnabler : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> joystick;  // the stick

    // Shows the stick.
    void enableJoystick();
};

}  // namespace dm
