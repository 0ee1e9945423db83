/*
 * Activates the linked joystick object on request, if there is one.
 */
#include "player/JoystickEnabler.h"

namespace dm {

void JoystickEnabler::enableJoystick() {
    if (eng::GameObject* j = joystick.get()) j->SetActive(true);
}

}  // namespace dm
