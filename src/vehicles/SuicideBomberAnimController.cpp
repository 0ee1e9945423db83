#include "vehicles/SuicideBomberAnimController.h"

namespace dm {

void SuicideBomberAnimController::Awake() {
    // to do
}

void SuicideBomberAnimController::Idle() {
    // to do
}

void SuicideBomberAnimController::Die() {
    // to do
}

}  // namespace dm
