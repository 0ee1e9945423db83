/*
 * Runs a foot soldier as a cycle of moving, firing and hiding, with the phase held in
 * current_status. Update and reachedAtPoint are the two ways into a firing spell; both set
 * Shooting and queue HideOrRun, which ends the spell and picks what follows. Timers reach these
 * methods by name, so the strings must match the header's method table. Animator flags carry the
 * pose and the WaypointMover the motion, so a change of phase usually touches both. canDie ends
 * the cycle: it drops the timers and sets Die, which the other steps test before they act.
 */
#include "infantry/EnemyBehavior.h"

#include <algorithm>

#include "battle/BattleRecord.h"
#include "battle/GameSceneController.h"
#include "core/GameController.h"
#include "infantry/BattleRefs.h"
#include "infantry/CharacterEnemyFiring.h"
#include "infantry/EnemyHealth.h"
#include "infantry/RunHandler.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/kits/WaypointMover.h"
#include "platform/physics/BoxCollider.h"
#include "platform/time/Time.h"
#include "player/AllGameControllers.h"
#include "player/WeaponController.h"

namespace dm {

namespace {

// Collider poses: height and vertical centre.
constexpr float kCrouchedSize = 0.85f, kCrouchedCentre = 0.5f;
// Height and centre go together: 0.96 around 0.51 spans 0.03 to 0.99, so the lowered box keeps its
// foot near the ground.
constexpr float kCoverSize = 0.96f, kCoverCentre = 0.51f;
constexpr float kIdleHideSize = 0.86f, kIdleHideCentre = 0.51f;

}  // namespace

// --- helpers of the soldier's own parts -----------------------------------------------------

namespace {

// A soldier without an animator keeps its timers and states; pose changes then do nothing.
void setBool(eng::Animator* a, const char* name, bool v) {
    if (a) a->SetBool(name, v);
}

void trigger(eng::Animator* a, const char* name) {
    if (a) a->SetTrigger(name);
}

// Keeps the box's x and z size and centre; sets the height and the vertical centre.
void colliderPose(eng::BoxCollider* box, const glm::vec3& size, const glm::vec3& centre, float y,
                  float cy) {
    if (!box) return;
    box->setSize({size.x, y, size.z});
    box->setCenter({centre.x, cy, centre.z});
}

// A null controller counts as a battle still running, so its absence does not freeze the soldier.
bool battleOver(const GameSceneController* c) {
    return c && (c->isGameOver || c->isGameCompleted);
}

}  // namespace

void EnemyBehavior::Start() {
    // Must precede any pose change: checkToFire restores this box, and HideOrRun takes the x and z
    // values from it.
    if (auto* box = GetComponent<eng::BoxCollider>()) {
        originalCollSize = box->size();
        originalCollCenter = box->center();
    }
    refGameSceneCont = findBattleController();
    if (GameController* gc = GameController::InstanceIfExists())
        allController = gc->refAllController;
    if (!anim) anim = GetComponent<eng::Animator>();

    setBool(anim.get(), "canWalk", true);
    current_status = EnemyStatus::Petrolling;
    // Needs allController from above, as the lookup tries it first; the result is the fallback for
    // later lookups.
    player = GetCurrentPlayerTransform();
    // Update waits for more than 9 s since fireTime, so backdating by 8 s allows the first spell
    // just over 1 s after the start.
    fireTime = eng::Time::time() - 8.f;
    if (!canMove) {
        setBool(anim.get(), "canWalk", false);
        StopHoMove();
        setBool(anim.get(), "canHide", true);
    }
    // The soldier walks at first; running begins here if the alert is already on, else when
    // HideOrRun ends a spell.
    if (runningSoldier) {
        setBool(anim.get(), "canWalk", true);
        setBool(anim.get(), "canRun", false);
        setBool(anim.get(), "canFire", false);
        setBool(anim.get(), "canStand", true);
        if (refGameSceneCont && refGameSceneCont->canAlert) {
            setBool(anim.get(), "canWalk", false);
            setBool(anim.get(), "canRun", true);
        }
    }
    // Hit measures from here too, so hits in the first 1.5 s cause no flinch.
    timeLastHit = eng::Time::time();
}

void EnemyBehavior::Update() {
    const GameSceneController* c = refGameSceneCont.get();
    // The gameOver latch makes the freeze happen once, whichever of Update and reachedAtPoint sees
    // the end first.
    if (battleOver(c) && !gameOver) {
        gameOver = true;
        setBool(anim.get(), "canRun", false);
        setBool(anim.get(), "canWalk", false);
        PauseHoMove();
        return;
    }
    if (!battleAllowsAttacks(c) || current_status == EnemyStatus::Die) return;
    const eng::Transform* target = GetCurrentPlayerTransform();
    if (!target) return;
    const float distance = glm::distance(transform()->position(), target->position());
    // The 9 s run from the start of a spell, not from its end.
    if (eng::Time::time() - fireTime > 9.f && distance < engageDistance()) checkToFire();
}

// Taking the larger range means hearing cannot shorten it: 70 and 150 give 150, while an
// attackDistance of 200 would stay 200.
float EnemyBehavior::engageDistance() const {
    return RunHandler::IsFired() ? std::max(attackDistance, hearingDistance) : attackDistance;
}

void EnemyBehavior::checkToFire() {
    // A stop-and-fire soldier starts its spells in reachedAtPoint. Once HideOrRun clears
    // isStopAndFire, this way opens to it, except for the continuous kind, whose repeating timer
    // must not be disturbed.
    if (isStopAndFire || enemyBehaviourCheck == EnemyBehaviorCheck::stopAndFireContinuous ||
        current_status == EnemyStatus::Die)
        return;
    auto* box = GetComponent<eng::BoxCollider>();
    if (box) box->setEnabled(true);
    for (const char* p : {"canRun", "canWalk", "canFire", "canHide"}) setBool(anim.get(), p, false);
    PauseHoMove();
    // HideOrRun shrinks the box of a stationary soldier, so it gets its full size back while it
    // shoots.
    if (!canMove && box) {
        box->setSize(originalCollSize);
        box->setCenter(originalCollCenter);
    }
    current_status = EnemyStatus::Shooting;
    fireTime = eng::Time::time();
    PauseHoMove();
    // type2 enters the firing pose once and holds it; type1 renews it every 0.6 s until HideOrRun
    // cancels the timer.
    if (selected_terroristType == TerroristType::type2) {
        Invoke("fire", 0.8f);
        Invoke("HideOrRun", float(eng::Random::Between(5, 9)));
    } else {
        InvokeRepeating("fire", 0.5f, 0.6f);
        Invoke("HideOrRun", float(eng::Random::Between(3, 5)));
    }
}

void EnemyBehavior::reachedAtPoint(int point) {
    if (!isStopAndFire) return;
    const GameSceneController* c = refGameSceneCont.get();
    if (battleOver(c) && !gameOver) {
        gameOver = true;
        setBool(anim.get(), "canRun", false);
        setBool(anim.get(), "canWalk", false);
        PauseHoMove();
        return;
    }
    if (!battleAllowsAttacks(c) || current_status == EnemyStatus::Die) return;
    // With the default list {2, 4}, waypoint 3 is passed without a stop.
    if (std::find(stopPoint.begin(), stopPoint.end(), point) == stopPoint.end()) return;
    const eng::Transform* target = GetCurrentPlayerTransform();
    // Measured against attackDistance alone: fire that is heard does not widen the range at a
    // waypoint.
    if (!target || glm::distance(transform()->position(), target->position()) > attackDistance)
        return;
    for (const char* p : {"canRun", "canWalk", "canFire", "canHide"}) setBool(anim.get(), p, false);
    current_status = EnemyStatus::Shooting;
    if (selected_terroristType == TerroristType::type2) {
        Invoke("fire", 0.7f);
        Invoke("HideOrRun", 8.f);
    } else {
        Invoke("HideOrRun", float(eng::Random::Between(5, 9)));
    }
}

// Sets the pose and holds the path but launches nothing; the rounds come from ShootRound. Repeated
// calls are harmless to the state, which is why it can sit on a repeating timer.
void EnemyBehavior::fire() {
    PauseHoMove();
    setBool(anim.get(), "canFire", true);
    setBool(anim.get(), "canWalk", false);
}

// The cases are tried in order and most return, so an earlier one hides the later: stationary,
// isWalkAndFireStop, fireAndStop, type2, then enemyBehaviourCheck.
void EnemyBehavior::HideOrRun() {
    if (current_status == EnemyStatus::Die) return;
    eng::Animator* a = anim.get();
    auto* box = GetComponent<eng::BoxCollider>();
    // Without this the repeating timer would set canFire and pause the path again within 0.6 s.
    CancelInvoke("fire");
    current_status = EnemyStatus::Hide;
    setBool(a, "canFire", false);
    setBool(a, "canWalk", false);

    auto hideInPlace = [&] {
        setBool(a, "canRun", false);
        setBool(a, "canHide", true);
        setBool(a, "canFire", false);
        setBool(a, "canWalk", false);
    };
    // With canMove false, later spells end in the stationary case below; with isStopAndFire false,
    // they no longer wait for a waypoint.
    auto clearMovement = [&] {
        canMove = runningSoldier = isWalkAndFireStop = isStopAndFire = false;
    };
    // The trigger needs a draw of exactly 1, so the path usually resumes without it.
    auto moveOn = [&] {
        StartHoMove();
        if (eng::Random::Between(0, 6) == 1) trigger(a, "forwardRole");
    };

    if (!canMove) {
        hideInPlace();
        colliderPose(box, originalCollSize, originalCollCenter, kCrouchedSize, kCrouchedCentre);
        return;
    }
    if (runningSoldier) {
        setBool(a, "canRun", true);
    } else {
        setBool(a, "canWalk", true);
        setBool(a, "canFire", false);
    }
    // Overrides the walk or run flag set just above. canMove stays true, so a later spell ends
    // here again.
    if (isWalkAndFireStop) {
        for (const char* p : {"canWalk", "canRun", "canFire", "canStand"}) setBool(a, p, false);
        PauseHoMove();
        return;
    }
    if (fireAndStop) {
        StopHoMove();
        clearMovement();
        hideInPlace();
        colliderPose(box, originalCollSize, originalCollCenter, kCoverSize, kCoverCentre);
        return;
    }
    if (selected_terroristType == TerroristType::type2) {
        moveOn();
        return;
    }
    if (enemyBehaviourCheck == EnemyBehaviorCheck::stopAndFireAndIdleHide) {
        hideInPlace();
        clearMovement();
        StopHoMove();
        colliderPose(box, originalCollSize, originalCollCenter, kIdleHideSize, kIdleHideCentre);
        // Leaves just over 4 s of the 9 s wait: hiding at 20 s sets 15, and the next spell may
        // start after 24 s.
        fireTime = eng::Time::time() - 5.f;
    } else if (enemyBehaviourCheck == EnemyBehaviorCheck::stopAndFireContinuous) {
        setBool(a, "canRun", false);
        setBool(a, "canHide", false);
        setBool(a, "canFire", true);
        setBool(a, "canWalk", false);
        clearMovement();
        StopHoMove();
        fireTime = eng::Time::time() - 5.f;
        // Started after the cancel at the top and with no HideOrRun queued, so the firing pose
        // keeps being renewed until the timers are cancelled, as on death.
        InvokeRepeating("fire", 0.5f, 0.6f);
        return;
    }
    moveOn();
}

void EnemyBehavior::canDie() {
    // A second death message stops here, so the kill is not counted twice.
    if (current_status == EnemyStatus::Die) return;
    IsDied = true;
    CancelInvoke("HideOrRun");
    CancelInvoke("fire");
    if (auto* box = GetComponent<eng::BoxCollider>()) box->setEnabled(false);
    // One death, one kill: when the soldier's health is what died, it reports the kill.
    const EnemyHealth* health = GetComponent<EnemyHealth>();
    // EnemyHealth sets Died before it broadcasts NowDie and then counts the kill in reportKill; a
    // death that starts here is counted here.
    if (!(health && health->isDied())) {
        BattleRecord::noteKilled(transform()->root()->gameObject()->name);
        const glm::vec3 at = transform()->position() + glm::vec3(0.f, 2.f, 0.f);
        if (GameSceneController* c = findBattleController())
            c->IncrementEnemiesCountWithType(0, &at);
    }
    current_status = EnemyStatus::Die;
    CancelInvoke();
    StopHoMove();
    for (const char* p : {"canRun", "canFire", "canWalk", "canHide"}) setBool(anim.get(), p, false);
    trigger(anim.get(), "Die1");
    // The body stays for 4 s, during which messages can still arrive; Hit and ShootRound therefore
    // test IsDied.
    eng::Destroy(gameObject(), 4.f);
}

void EnemyBehavior::NowDie() {
    canDie();
}

void EnemyBehavior::Hit() {
    if (IsDied) return;
    const float now = eng::Time::time();
    // An ignored hit does not restart the wait: after a flinch at 10.0 s, a hit at 11.0 is ignored
    // and one at 11.6 counts.
    if (now - timeLastHit <= 1.5f) return;
    trigger(anim.get(), "Hit");
    timeLastHit = now;
}

void EnemyBehavior::AlertEnemy() {
    // Nothing defines "AssignHidingPos": the call comes to nothing.
    Invoke("AssignHidingPos", 1.f);
}

eng::Transform* EnemyBehavior::GetCurrentPlayerTransform() {
    // The scene is searched once; a scene without the set falls back to the stand-in player.
    if (!allController && !searchedControllers_) {
        // Set before the result is known, so a failed search is not repeated on each frame's
        // lookup.
        searchedControllers_ = true;
        allController = eng::FindObjectOfType<AllGameControllers>();
    }
    if (allController)
        if (WeaponController* w = allController->getCurrentController()) return w->transform();
    if (player) return player.get();
    if (const GameSceneController* c = refGameSceneCont.get())
        if (c->CurrentPlayer) return c->CurrentPlayer->transform();
    return nullptr;
}

void EnemyBehavior::StartHoMove() {
    auto* mover = GetComponent<eng::WaypointMover>();
    if (!mover) return;
    mover->Resume();
    // A pause leaves the speed at 0, so Resume alone would not get the soldier moving.
    const float speed = float(eng::Random::Between(4, 6));
    mover->SetSpeed(speed);
    mover->SetBaseSpeed(speed);
}

void EnemyBehavior::PauseHoMove() {
    auto* mover = GetComponent<eng::WaypointMover>();
    if (!mover) return;
    mover->Pause();
    mover->SetSpeed(0.f);
}

void EnemyBehavior::StopHoMove() {
    auto* mover = GetComponent<eng::WaypointMover>();
    if (!mover) return;
    mover->Stop();
    mover->SetSpeed(0.f);
    // StartHoMove does not enable the mover again, which makes this the lasting stop and
    // PauseHoMove the temporary one.
    mover->setEnabled(false);
}

void EnemyBehavior::cancelAllInvoke() {
    CancelInvoke();
}

void EnemyBehavior::cancelPreviousInvokes() {
    CancelInvoke();
}

void EnemyBehavior::ShootRound() {
    if (IsDied) return;
    const GameSceneController* c = refGameSceneCont.get();
    if (!battleAllowsAttacks(c)) return;
    auto* gun = GetComponent<CharacterEnemyFiring>();
    eng::Transform* target = GetCurrentPlayerTransform();
    if (!gun || !target) return;
    // Aim at the player for the shot, then stand upright again facing it.
    transform()->LookAt(target);
    gun->enemyFire();
    glm::vec3 flat = target->position() - transform()->position();
    flat.y = 0.f;
    // A player straight above or below leaves a flat vector near zero, which cannot be normalized;
    // the rotation from LookAt then stays.
    if (glm::length(flat) > 1e-4f)
        transform()->setRotation(eng::Transform::lookRotation(glm::normalize(flat)));
}

}  // namespace dm
