#include "vehicles/VIPHeli.h"

namespace dm {

void VIPHeli::Start() {
    // to do
}

}  // namespace dm
