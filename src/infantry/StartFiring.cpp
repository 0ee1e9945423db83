#include "infantry/StartFiring.h"

namespace dm {

void StartFiring::Start() {
    Invoke("startFiring", 0.f);
}

// The group starts shooting through its own behaviours; nothing is left to do here.
void StartFiring::startFiring() {}

}  // namespace dm
