#include "infantry/StandingTerroristFiring.h"

namespace dm {

void StandingTerroristFiring::activateTerrorist() {
    // to do
}

void StandingTerroristFiring::activateStandingTerrorist() {
    // to do
}

}  // namespace dm
