#pragma once
// A hollow waypoint soldier.
#include <vector>

#include "platform/scene/World.h"

namespace dm {

class AllGameControllers;
class GameSceneController;

class EnemyController : public eng::Behaviour {
    ENG_METHODS(EnemyController, eng::Behaviour) {
        t.add("reachedAtPoint", &EnemyController::reachedAtPoint);
    }

    std::vector<int> stopPoint;  // waypoints at which it stops (set by the spawner)
    eng::Ref<GameSceneController> refGameSceneCont;  // the battle controller
    eng::Ref<AllGameControllers> allController;      // the player's controller set

    // Takes the battle controller.
    void Awake() override;
    // Takes the controller set.
    void Start() override;
    // Pauses the mover at speed 0.
    void PauseAnimal();
    // Cancels its timers.
    void CancelAllInvokes();
    // Transform of the current player controller.
    eng::Transform* GetCurrentPlayerTransform();
    // No effect.
    void LookAndAttack();
    // No effect.
    void KillAndAttack();
    // No effect.
    void CheckDistance();
    // No effect.
    void StartLookingPlayer();
    // No effect.
    void WalkAnimal();
    // No effect.
    void RunAnimal();
    // No effect.
    void StopAnimal();
    // No effect.
    void Die();
    // No effect.
    void Hit();
    // No effect.
    void Sound();
    // No effect.
    void PlayLoopSounds();
    // No effect.
    void ActiveOnlyOnce();
    // No effect.
    void DefineType();
    // No effect.
    void reachedAtPoint(int point);
};

}  // namespace dm
