#pragma once
// Spins a wheel while its vehicle drives.
#include "platform/scene/World.h"

namespace dm {

class RotateTyres : public eng::Behaviour {
    ENG_METHODS(RotateTyres, eng::Behaviour) {
        t.add("StopTyreMovement", &RotateTyres::StopTyreMovement);
    }

    float speed = 30.f;  // degrees per second

    // Turns the wheel about its own x axis.
    void Update() override;
    // Stops the spinning.
    void StopTyreMovement();
};

}  // namespace dm
