#include "infantry/StartFiring.h"

namespace dm {

void StartFiring::Start() {
    // to do
}

void StartFiring::startFiring() {
    // to do
}

}  // namespace dm
