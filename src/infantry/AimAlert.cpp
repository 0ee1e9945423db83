#include "infantry/AimAlert.h"

namespace dm {

void AimAlert::FixedUpdate() {
    // to do
}

}  // namespace dm
