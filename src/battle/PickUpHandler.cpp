#include "battle/PickUpHandler.h"

namespace dm {

void PickUpHandler::OnTriggerEnter(eng::Collider* /*other*/) {
    // to do
}

}  // namespace dm
