#include "battle/AirStrikeController.h"

namespace dm {

void AirStrikeController::Start() {
    // to do
}

void AirStrikeController::ShowAirstrike() {
    // to do
}

void AirStrikeController::EffectEnemies() {
    // to do
}

eng::Sequence AirStrikeController::killEnemies() {
    co_return;  // to do
}

}  // namespace dm
