/*
 * Registers itself with UniversalController on Awake and marks the first joystick layout on Start.
 */
#include "player/CurrentJoysticStatus.h"

#include "player/UniversalController.h"

namespace dm {

void CurrentJoysticStatus::Awake() {
    UniversalController::Instance()->currentJoystic = this;
}

void CurrentJoysticStatus::Start() {
    joystic1 = true;
}

}  // namespace dm
