/*
 * Hides the linked parachute, if there is one, when disableParachutt is called or sent by name.
 */
#include "vehicles/DisableParachut.h"

namespace dm {

void DisableParachut::disableParachutt() {
    if (parachut) parachut->SetActive(false);
}

}  // namespace dm
