#include "vehicles/RotateTyres.h"

namespace dm {

void RotateTyres::Update() {
    // to do
}

void RotateTyres::StopTyreMovement() {
    // to do
}

}  // namespace dm
