/*
 * Forwards the two cross-hair messages to the linked controller set, and does nothing while none
 * is linked.
 */
#include "player/CrossHairSwitch.h"

#include "player/AllGameControllers.h"

namespace dm {

void CrossHairSwitch::showCrossHairFunc() {
    if (AllGameControllers* c = controllers.get()) c->ShowCrossHair();
}

void CrossHairSwitch::HideCrossHairFunc() {
    if (AllGameControllers* c = controllers.get()) c->HideCrossHair();
}

}  // namespace dm
