/*
 * Gives enemy components one way to reach the battle controller and read its state. A null
 * controller is accepted by the other two functions: it yields no bases and no permission to
 * attack.
 */
#include "infantry/BattleRefs.h"

#include "battle/BaseDamageHandler.h"
#include "battle/GameSceneController.h"
#include "core/GameController.h"

namespace dm {

GameSceneController* findBattleController() {
    if (GameController* gc = GameController::InstanceIfExists())
        if (GameSceneController* c = gc->gameSceneController.get()) return c;
    return eng::FindObjectOfType<GameSceneController>();
}

std::vector<eng::Ref<eng::GameObject>> baseObjectsOf(const GameSceneController* controller) {
    std::vector<eng::Ref<eng::GameObject>> out;
    if (!controller) return out;
    // Skipping empty entries shifts the indices: Players of {null, A, B} gives A at 0 and B at 1.
    for (const auto& b : controller->Players)
        if (b) out.emplace_back(b->gameObject());
    return out;
}

bool battleAllowsAttacks(const GameSceneController* controller) {
    return controller && controller->canAlert && controller->isGameStarted &&
           !controller->isGameCompleted && !controller->isGameOver;
}

}  // namespace dm
