#include "player/PlayerAnimationHandler.h"

namespace dm {

void PlayerAnimationHandler::enableGun(int /*id*/) {
    // to do
}

void PlayerAnimationHandler::PlayGernadeAnimation() {
    // to do
}

}  // namespace dm
