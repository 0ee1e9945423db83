/*
 * Walks a soldier to its destination, then has it shoot at a base at a steady pace. Start gathers
 * the parts and bases; after that FixedUpdate runs the walk, the battle checks and the shot timer,
 * in that order. isFire links walking to shooting: arrival sets it and Dead clears it. A base
 * counts as down once its tag is Untagged.
 */
#include "infantry/CharacterEnemyFiring.h"

#include "battle/GameSceneController.h"
#include "core/Constants.h"
#include "core/Names.h"
#include "infantry/BaseEnemyAnimController.h"
#include "infantry/BattleRefs.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/time/Time.h"

namespace dm {

void CharacterEnemyFiring::Start() {
    refGameSceneCont = findBattleController();
    audioSource = GetComponent<eng::AudioSource>();
    navMeshAgent = GetComponent<eng::NavMeshAgent>();
    // The spawner places the soldier after its agent woke: start the agent from there.
    if (navMeshAgent && navMeshAgent->enabled()) navMeshAgent->Warp(transform()->position());
    baseEnemyAnimController = GetComponent<BaseEnemyAnimController>();
    // The shot timer starts here, so a timed shot cannot come before shootAfter has passed.
    currentTime = eng::Time::time();
    if (baseEnemyAnimController) baseEnemyAnimController->Walk();

    total_Bases = baseObjectsOf(refGameSceneCont.get());
    if (!total_Bases.empty()) player = total_Bases[0];
    // The string must match the name registered in ENG_METHODS, unusual spelling included.
    Invoke("DisbleRigidbody", 0.5f);
}

void CharacterEnemyFiring::FixedUpdate() {
    if (isDead) {
        if (navMeshAgent && navMeshAgent->enabled()) navMeshAgent->Stop();
        return;
    }
    if (navMeshAgent && navMeshAgent->enabled() && destination) {
        // Set again on every step, so a destination or speed changed on the way takes effect.
        navMeshAgent->SetDestination(destination->position());
        navMeshAgent->speed = moveSpeed;
        const float left = navMeshAgent->remainingDistance();
        if (left <= 2.f) return;
        // With 7 left the soldier walks on; with 4 it switches to shooting. A reading of 2 or less
        // has already ended the step above, with the agent still on.
        if (left <= 5.f) {
            isFire = true;
            isStopAndFire = true;
            // Turning the agent off makes arrival final, because later steps skip this whole
            // block. Control continues below, so a shot may fall in this same step.
            navMeshAgent->setEnabled(false);
        }
    }
    if (eng::Input::GetKeyDown("Z")) enemyFire();  // desktop test key

    const GameSceneController* c = refGameSceneCont.get();
    // Unlike battleAllowsAttacks, this check does not consult canAlert.
    if (!c || !c->isGameStarted || c->isGameOver || c->isGameCompleted || !isFire) return;

    const float now = eng::Time::time();
    // The gap must exceed shootAfter: at 0.5, after a shot at 10.0, a step at exactly 10.5 still
    // waits.
    if (now - currentTime <= shootAfter) return;
    // Restarted before the target is examined, so the step that switches to the second base uses
    // up an interval without a shot.
    currentTime = now;
    if (!player) return;
    if (!player->CompareTag(tags::Untagged)) {
        transform()->LookAt(player->transform());
        enemyFire();
    } else if (total_Bases.size() >= 2) {
        // The first base is down: the second one is the last this soldier goes for.
        player = total_Bases[1];
    }
}

void CharacterEnemyFiring::enemyFire() {
    if (baseEnemyAnimController) baseEnemyAnimController->Fire();
    // The muzzle's pose may be held back while no camera sees this soldier.
    if (eng::Animator* a = GetComponent<eng::Animator>()) a->poseNow();
    const eng::Transform* from = fireOrigin ? fireOrigin.get() : transform();
    if (!bullet.empty()) {
        if (eng::GameObject* shot = eng::Instantiate(bullet, from->position(), from->rotation())) {
            const glm::vec3 spread(0.f, float(eng::Random::Between(-1, 0)),
                                   float(eng::Random::Between(-2, 1)));
            // Dividing by 100 keeps the scatter slight: at most 0.01 downward and 0.02 along the
            // world z axis, whichever way the soldier faces.
            shot->transform()->setForward(transform()->forward() + spread / 100.f);
        }
    }
    playFireSound();
}

void CharacterEnemyFiring::playFireSound() {
    // Counted even while sound is off, so the two silent opening shots are not repeated when sound
    // comes back on.
    ++fireCount;
    if (fireCount < 3 || !Constants::isSoundOn() || fireSound.empty() || !audioSource) return;
    audioSource->PlayOneShot(fireSound[size_t(eng::Random::Range(0, int(fireSound.size())))]);
}

void CharacterEnemyFiring::PlaySound(const eng::ClipPtr& clip) {
    if (audioSource && clip) audioSource->PlayOneShot(clip);
}

void CharacterEnemyFiring::PlayHit() {
    if (baseEnemyAnimController) baseEnemyAnimController->Hit();
}

// The flags go first: from the next step FixedUpdate only holds the agent still, while the delayed
// removal leaves the death animation time to show.
void CharacterEnemyFiring::Dead() {
    isDead = true;
    isFire = false;
    if (baseEnemyAnimController) baseEnemyAnimController->Die();
    eng::Destroy(gameObject(), 2.5f);
}

void CharacterEnemyFiring::DisbleRigidbody() {
    if (eng::Rigidbody* rb = GetComponent<eng::Rigidbody>()) eng::Destroy(rb);
}

}  // namespace dm
