/*
 * One second after activateTerrorist, switches on the parent and then each member, passing over
 * empty references.
 */
#include "infantry/StandingTerroristFiring.h"

namespace dm {

void StandingTerroristFiring::activateTerrorist() {
    Invoke("activateStandingTerrorist", 1.f);
}

void StandingTerroristFiring::activateStandingTerrorist() {
    if (grandparent) grandparent->SetActive(true);
    for (const auto& t : terroist)
        if (t) t->SetActive(true);
}

}  // namespace dm
