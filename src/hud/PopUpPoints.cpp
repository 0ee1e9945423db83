#include "hud/PopUpPoints.h"

namespace dm {

void PopUpPoints::OnTriggerEnter(eng::Collider* /*other*/) {
    // to do
}

void PopUpPoints::EventreceiverCB() {
    // to do
}

}  // namespace dm
