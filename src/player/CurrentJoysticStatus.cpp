#include "player/CurrentJoysticStatus.h"

namespace dm {

void CurrentJoysticStatus::Awake() {
    // to do
}

void CurrentJoysticStatus::Start() {
    // to do
}

}  // namespace dm
