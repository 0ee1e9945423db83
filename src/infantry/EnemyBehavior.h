#pragma once
// A patrolling soldier on a waypoint path: stops to fire at chosen waypoints or when the
// player is in range, then hides or runs on, and finally dies.
#include <vector>

#include <glm/glm.hpp>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class AllGameControllers;
class GameSceneController;

class EnemyBehavior : public eng::Behaviour {
    ENG_METHODS(EnemyBehavior, eng::Behaviour) {
        t.add("reachedAtPoint", &EnemyBehavior::reachedAtPoint);
        t.add("fire", &EnemyBehavior::fire);
        t.add("HideOrRun", &EnemyBehavior::HideOrRun);
        t.add("canDie", &EnemyBehavior::canDie);
        t.add("Hit", &EnemyBehavior::Hit);
        t.add("AlertEnemy", &EnemyBehavior::AlertEnemy);
        t.add("NowDie", &EnemyBehavior::NowDie);
        t.add("ShootRound", &EnemyBehavior::ShootRound);
    }

    // The bot looks for these every frame: kept in a registry, not searched for.
    static const void* trackedRegistry() { return eng::registryKeyFor<EnemyBehavior>(); }

    // States of the soldier.
    enum class EnemyStatus : int {
        Idle = 0,
        Petrolling = 1,
        Running = 2,
        Hide = 3,
        Shooting = 4,
        Die = 5
    };
    // Firing patterns.
    enum class TerroristType : int { type1 = 0, type2 = 1 };
    // What happens after a firing spell.
    enum class EnemyBehaviorCheck : int {
        none = 0,
        stopAndFireAndDelay = 1,
        stopAndFireAndStop = 2,
        stopAndFireAndIdleHide = 3,
        stopAndFireContinuous = 4,
    };

    bool canMove = true;             // walks its path; false: stays put, crouched
    bool runningSoldier = false;     // runs instead of walking
    bool isWalkAndFireStop = false;  // stands still for good after a firing spell
    bool isStopAndFire = false;      // stops to fire at the waypoints of stopPoint
    bool fireAndStop = false;        // takes cover for good after a firing spell
    TerroristType selected_terroristType = TerroristType::type1;  // firing pattern
    EnemyStatus current_status = EnemyStatus::Idle;               // state
    bool IsDied = false;                                          // set on death
    eng::Ref<eng::Animator> anim;                                 // the soldier's animator
    float fireRate = 3.f;                                         // not read
    float fireTime = 4.f;                                         // time of the last firing start
    eng::Ref<GameSceneController> refGameSceneCont;               // the battle controller
    std::vector<int> stopPoint{2, 4};            // waypoints at which a stop-and-fire soldier stops
    eng::Ref<AllGameControllers> allController;  // the player's controller set
    float attackDistance = 70.f;                 // range within which it engages the player
    glm::vec3 originalCollSize{0.f};             // box collider size at start
    glm::vec3 originalCollCenter{0.f};           // box collider centre at start
    float timeLastHit = 0.f;                     // time of the last hit reaction
    eng::Ref<eng::GameObject> pickUpBonus;       // not read
    EnemyBehaviorCheck enemyBehaviourCheck = EnemyBehaviorCheck::none;  // after a firing spell
    eng::Ref<eng::Transform> player;  // the current controller's transform at start
    bool gameOver = false;            // frozen for game over
    // Range within which the player's unsilenced fire (RunHandler::IsFired) is heard: a
    // soldier that hears it engages from there instead of from attackDistance.
    float hearingDistance = 150.f;

    // Takes its parts and starts patrolling.
    void Start() override;
    // Freezes at game over; starts a firing spell when the player is in range.
    void Update() override;
    // Waypoint reached: stop-and-fire check.
    void reachedAtPoint(int point);
    // Starts a firing spell.
    void checkToFire();
    // Pauses and fires.
    void fire();
    // Ends a firing spell: hide, stand or move on.
    void HideOrRun();
    // Death.
    void canDie();
    // Hit reaction, at most one per 1.5 s.
    void Hit();
    // Schedules "AssignHidingPos" 1 s later.
    void AlertEnemy();
    // Transform of the current player controller.
    eng::Transform* GetCurrentPlayerTransform();
    // Resumes the path at a random speed.
    void StartHoMove();
    // Pauses the path at speed 0.
    void PauseHoMove();
    // Stops the path and disables the mover.
    void StopHoMove();
    // Cancels every pending timer.
    void cancelAllInvoke();
    // Cancels every pending timer.
    void cancelPreviousInvokes();
    // The death message of the soldier's health: dies.
    void NowDie();
    // One round of the shooting clip: faces the player and fires through the soldier's firing
    // component.
    void ShootRound();
    // The range within which the soldier engages now: hearingDistance while the player's
    // fire is heard, else attackDistance.
    float engageDistance() const;

  private:
    bool searchedControllers_ = false;  // the scene was searched for the controller set
};

}  // namespace dm
