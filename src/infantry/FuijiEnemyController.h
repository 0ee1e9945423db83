#pragma once
// A fixed sniper that opens fire once the enemies are alerted.
#include <vector>

#include "battle/EngineForward.h"
#include "platform/audio/AudioSource.h"

namespace dm {

class CharacterEnemyFiring;
class GameSceneController;

class FuijiEnemyController : public eng::Behaviour {
    ENG_METHODS(FuijiEnemyController, eng::Behaviour) {
        t.add("Shoot", &FuijiEnemyController::Shoot);
        t.add("NowDie", &FuijiEnemyController::NowDie);
    }

    eng::Ref<eng::Animator> anim;                   // the sniper's animator
    float fireRate = 0.25f;                         // seconds between shots
    eng::Ref<CharacterEnemyFiring> refenemyFiring;  // firing component on the same object
    std::vector<eng::ClipPtr> DieSound;             // death sounds
    eng::Ref<eng::GameObject> Player;               // the object tagged "Player"
    bool once = false;                              // the alert has been seen
    eng::Ref<GameSceneController> refGameScene;     // the battle controller

    // Finds the player.
    void Awake() override;
    // Starts shooting the first time the enemies are alerted.
    void Update() override;
    // One shot at the player.
    void Shoot();
    // Death: stops shooting and falls.
    void NowDie();
};

}  // namespace dm
