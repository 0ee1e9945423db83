#include "infantry/FuijiEnemyController.h"

namespace dm {

void FuijiEnemyController::Awake() {
    // to do
}

void FuijiEnemyController::Update() {
    // to do
}

void FuijiEnemyController::Shoot() {
    // to do
}

void FuijiEnemyController::NowDie() {
    // to do
}

}  // namespace dm
