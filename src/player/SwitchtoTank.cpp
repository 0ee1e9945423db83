/*
 * Asks the registered PlayerStatus to toggle the switch, and does nothing when the registry or the
 * status is absent.
 */
#include "player/SwitchtoTank.h"

#include "player/PlayerStatus.h"
#include "player/UniversalController.h"

namespace dm {

void SwitchtoTank::switch_toTank() {
    if (UniversalController* u = UniversalController::InstanceIfExists())
        if (PlayerStatus* s = u->player_status.get()) s->switchPlayer();
}

}  // namespace dm
