#include "infantry/EnemyController.h"

namespace dm {

void EnemyController::Awake() {
    // to do
}

void EnemyController::Start() {
    // to do
}

void EnemyController::PauseAnimal() {
    // to do
}

void EnemyController::CancelAllInvokes() {
    // to do
}

eng::Transform* EnemyController::GetCurrentPlayerTransform() {
    return {};  // to do
}

void EnemyController::LookAndAttack() {
    // to do
}

void EnemyController::KillAndAttack() {
    // to do
}

void EnemyController::CheckDistance() {
    // to do
}

void EnemyController::StartLookingPlayer() {
    // to do
}

void EnemyController::WalkAnimal() {
    // to do
}

void EnemyController::RunAnimal() {
    // to do
}

void EnemyController::StopAnimal() {
    // to do
}

void EnemyController::Die() {
    // to do
}

void EnemyController::Hit() {
    // to do
}

void EnemyController::Sound() {
    // to do
}

void EnemyController::PlayLoopSounds() {
    // to do
}

void EnemyController::ActiveOnlyOnce() {
    // to do
}

void EnemyController::DefineType() {
    // to do
}

void EnemyController::reachedAtPoint(int /*point*/) {
    // to do
}

}  // namespace dm
