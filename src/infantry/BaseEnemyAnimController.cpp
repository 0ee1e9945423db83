#include "infantry/BaseEnemyAnimController.h"

namespace dm {

void BaseEnemyAnimController::Awake() {
    // to do
}

void BaseEnemyAnimController::Walk() {
    // to do
}

void BaseEnemyAnimController::Run() {
    // to do
}

void BaseEnemyAnimController::Fire() {
    // to do
}

void BaseEnemyAnimController::Hit() {
    // to do
}

void BaseEnemyAnimController::Die() {
    // to do
}

}  // namespace dm
