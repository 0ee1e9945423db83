#pragma once
// A suicide bomber: runs to a target point, counts down and explodes on the bases, unless it
// is shot first.
#include <string>
#include <vector>

#include "battle/EngineForward.h"
#include "platform/audio/AudioSource.h"

namespace dm {

class BaseDamageHandler;
class GameSceneController;
class SuicideBomberAnimController;

class SuicideBomberHandler : public eng::Behaviour {
    ENG_METHODS(SuicideBomberHandler, eng::Behaviour) {
        t.add("StartPlayer", &SuicideBomberHandler::StartPlayer);
        t.add("Blast", &SuicideBomberHandler::Blast);
    }

    // The bot looks for these every frame: kept in a registry, not searched for.
    static const void* trackedRegistry() { return eng::registryKeyFor<SuicideBomberHandler>(); }

    eng::Ref<SuicideBomberAnimController> animController;  // animation switch
    eng::Ref<eng::NavMeshAgent> navMeshAgent;              // moves the bomber
    bool isDie = false;                                    // dead (shot or exploded)
    bool blasted = false;                    // went off at its target (no kill of the player's)
    bool isStartBombTime = false;            // stopped, the countdown runs
    eng::Ref<eng::Transform> destiPosition;  // the target point
    float moveSpeed = 7.5f;                  // running speed
    float baseDamage = 20.f;                 // not read
    eng::Ref<eng::AudioSource> audioSou;     // the bomber's own audio source
    std::vector<eng::ClipPtr> bombSound;     // ticking sounds
    eng::ClipPtr dieSound;                   // death cry
    eng::ClipPtr explosionSound;             // blast
    int hitsToDie = 30;                      // hits left
    eng::Ref<eng::UIImage> healthbar;        // fill of the health bar
    int initialHits = 0;                     // full hits, copied at start
    std::vector<eng::Ref<BaseDamageHandler>> basesInGame;  // the bases it damages
    std::string explosionEffect;                           // blast effect template
    eng::Ref<GameSceneController> gameSceneController;     // the battle controller
    eng::Ref<eng::Transform> startingPoint;                // not read
    eng::Ref<eng::Transform> EndingPoint;                  // not read
    bool isStart = false;                                  // running has begun
    eng::Ref<eng::GameObject> playerToLook;  // what the health bar faces ("BarToLook")
    eng::Ref<eng::GameObject> arrow;         // marker above the bomber
    eng::Ref<eng::GameObject> suicideBomb;   // the visible bomb

    // Takes its parts, moves to a start point and schedules the run.
    void Start() override;
    // Runs towards the target and stops near it.
    void FixedUpdate() override;
    // Turns the health bar to the player.
    void LateUpdate() override;
    // Shots that hit the bomber.
    void OnCollisionEnter(const eng::Collision& collision) override;

    // Chooses a target and starts running.
    void StartPlayer();
    // Starts the 5 s countdown.
    void waitForblast();
    // Explodes, damaging every base.
    void Blast();
    // Dies without exploding.
    void DieBomber();
    // Plays one ticking sound after sec seconds.
    void PlaySound(float sec);
};

}  // namespace dm
