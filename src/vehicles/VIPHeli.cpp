/*
 * On start, stores itself as VIP_heli in the shared UniversalController.
 */
#include "vehicles/VIPHeli.h"

#include "player/UniversalController.h"

namespace dm {

void VIPHeli::Start() {
    UniversalController::Instance()->VIP_heli = this;
}

}  // namespace dm
