#include "infantry/EnemyBehavior.h"

namespace dm {

void EnemyBehavior::Start() {
    // to do
}

void EnemyBehavior::Update() {
    // to do
}

void EnemyBehavior::reachedAtPoint(int /*point*/) {
    // to do
}

void EnemyBehavior::checkToFire() {
    // to do
}

void EnemyBehavior::fire() {
    // to do
}

void EnemyBehavior::HideOrRun() {
    // to do
}

void EnemyBehavior::canDie() {
    // to do
}

void EnemyBehavior::Hit() {
    // to do
}

void EnemyBehavior::AlertEnemy() {
    // to do
}

eng::Transform* EnemyBehavior::GetCurrentPlayerTransform() {
    return {};  // to do
}

void EnemyBehavior::StartHoMove() {
    // to do
}

void EnemyBehavior::PauseHoMove() {
    // to do
}

void EnemyBehavior::StopHoMove() {
    // to do
}

void EnemyBehavior::cancelAllInvoke() {
    // to do
}

void EnemyBehavior::cancelPreviousInvokes() {
    // to do
}

}  // namespace dm
