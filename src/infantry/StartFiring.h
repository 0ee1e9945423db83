#pragma once
// Schedules a firing start that has no effect.
#include "platform/scene/World.h"

namespace dm {

class StartFiring : public eng::Behaviour {
    ENG_METHODS(StartFiring, eng::Behaviour) { t.add("startFiring", &StartFiring::startFiring); }

    // Schedules startFiring at once.
    void Start() override;
    // No effect.
    void startFiring();
};

}  // namespace dm
