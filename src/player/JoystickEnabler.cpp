#include "player/JoystickEnabler.h"

namespace dm {

void JoystickEnabler::enableJoystick() {
    // to do
}

}  // namespace dm
