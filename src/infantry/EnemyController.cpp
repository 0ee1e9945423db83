/*
 * Supplies a waypoint soldier that takes no action of its own: it looks up the battle controller
 * and the player's controller set, can pause its mover or drop its timers, and reports the current
 * player's transform. The other operations have empty bodies, and reachedAtPoint stays registered
 * so that a call by name finds it.
 */
#include "infantry/EnemyController.h"

#include "battle/GameSceneController.h"
#include "core/GameController.h"
#include "infantry/BattleRefs.h"
#include "platform/kits/WaypointMover.h"
#include "player/AllGameControllers.h"
#include "player/WeaponController.h"

namespace dm {

// The operations of the hollow soldier left without effect are kept for the scenes that bind
// them.

void EnemyController::Awake() {
    refGameSceneCont = findBattleController();
}

void EnemyController::Start() {
    if (GameController* gc = GameController::InstanceIfExists())
        allController = gc->refAllController;
    // Covers both a missing GameController and one that holds no set.
    if (!allController) allController = eng::FindObjectOfType<AllGameControllers>();
}

void EnemyController::PauseAnimal() {
    if (auto* mover = GetComponent<eng::WaypointMover>()) {
        mover->Pause();
        mover->SetSpeed(0.f);
    }
}

void EnemyController::CancelAllInvokes() {
    CancelInvoke();
}

eng::Transform* EnemyController::GetCurrentPlayerTransform() {
    // Searches on each call until a set is found, so one that appears after Start is still picked
    // up.
    if (!allController) allController = eng::FindObjectOfType<AllGameControllers>();
    if (!allController) return nullptr;
    WeaponController* w = allController->getCurrentController();
    return w ? w->transform() : nullptr;
}

void EnemyController::LookAndAttack() {}

void EnemyController::KillAndAttack() {}

void EnemyController::CheckDistance() {}

void EnemyController::StartLookingPlayer() {}

void EnemyController::WalkAnimal() {}

void EnemyController::RunAnimal() {}

void EnemyController::StopAnimal() {}

void EnemyController::Die() {}

void EnemyController::Hit() {}

void EnemyController::Sound() {}

void EnemyController::PlayLoopSounds() {}

void EnemyController::ActiveOnlyOnce() {}

void EnemyController::DefineType() {}

void EnemyController::reachedAtPoint(int /*point*/) {}

}  // namespace dm
