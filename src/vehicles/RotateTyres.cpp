/*
 * Turns a wheel by speed times the frame time until StopTyreMovement disables the component.
 */
#include "vehicles/RotateTyres.h"

#include "platform/time/Time.h"

namespace dm {

void RotateTyres::Update() {
    transform()->Rotate({speed * eng::Time::deltaTime(), 0.f, 0.f});
}

void RotateTyres::StopTyreMovement() {
    setEnabled(false);
}

}  // namespace dm
