#pragma once
// A wave soldier: walks on the navigation mesh to its firing spot in front of a base and
// shoots at the base until it falls, then at the next one.
#include <string>
#include <vector>

#include "battle/EngineForward.h"
#include "platform/audio/AudioSource.h"

namespace dm {

class BaseEnemyAnimController;
class GameSceneController;

class CharacterEnemyFiring : public eng::Behaviour {
    ENG_METHODS(CharacterEnemyFiring, eng::Behaviour) {
        t.add("DisbleRigidbody", &CharacterEnemyFiring::DisbleRigidbody);
    }

    // Poses; not read.
    enum class EnemyType : int { Standing = 0, Sitting = 1 };

    std::string bullet;                                         // projectile template of each shot
    eng::Ref<eng::Transform> fireOrigin;                        // muzzle
    std::vector<eng::ClipPtr> fireSound;                        // shot sounds
    eng::Ref<eng::AudioSource> audioSource;                     // own audio source
    bool isDead = false;                                        // set on death
    bool isFire = false;                                        // the firing spot is reached
    bool isStopAndFire = false;                                 // stop walking
    float shootAfter = 0.5f;                                    // seconds between shots
    float currentTime = 0.f;                                    // time of the last shot
    eng::Ref<eng::NavMeshAgent> navMeshAgent;                   // own agent (may be absent)
    eng::Ref<BaseEnemyAnimController> baseEnemyAnimController;  // own animator switch
    eng::Ref<eng::Transform> destination;                // where to walk (set by the spawner)
    float moveSpeed = 0.f;                               // walking speed
    eng::Ref<eng::GameObject> player;                    // the base being attacked
    std::vector<eng::Ref<eng::GameObject>> total_Bases;  // the level's bases in order
    eng::Ref<GameSceneController> refGameSceneCont;      // the battle controller
    EnemyType enemyBehaviour = EnemyType::Standing;      // not read
    int fireCount = 0;                                   // shots fired

    // Takes its parts and the bases and starts walking.
    void Start() override;
    // Walks, then shoots at the base.
    void FixedUpdate() override;
    // One shot.
    void enemyFire();
    // Shot sound from the third shot on.
    void playFireSound();
    // Plays clip once.
    void PlaySound(const eng::ClipPtr& clip);
    // Hit reaction.
    void PlayHit();
    // Death; the object goes away 2.5 s later.
    void Dead();
    // Removes the rigid body.
    void DisbleRigidbody();
};

}  // namespace dm
