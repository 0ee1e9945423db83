#include "hud/LevelCompleteUIController.h"

namespace dm {

void LevelCompleteUIController::OnEnable() {
    // to do
}

void LevelCompleteUIController::Start() {
    // to do
}

void LevelCompleteUIController::MarkComplete() {
    // to do
}

void LevelCompleteUIController::calculateScores() {
    // to do
}

void LevelCompleteUIController::Enable1stStar() {
    // to do
}

void LevelCompleteUIController::Enable2ndStar() {
    // to do
}

void LevelCompleteUIController::Enable3rdStar() {
    // to do
}

void LevelCompleteUIController::PlaySound() {
    // to do
}

void LevelCompleteUIController::Next() {
    // to do
}

void LevelCompleteUIController::ShowRateUS() {
    // to do
}

}  // namespace dm
