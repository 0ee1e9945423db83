/*
 * Maps a soldier's actions to animator parameters. The flags stay on once set, except Hit, which
 * the next Fire clears; without an animator the calls do nothing.
 */
#include "infantry/BaseEnemyAnimController.h"

#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Random.h"

namespace dm {

void BaseEnemyAnimController::Awake() {
    Anim = GetComponent<eng::Animator>();
}

void BaseEnemyAnimController::Walk() {
    if (Anim) Anim->SetBool("canWalk", true);
}

void BaseEnemyAnimController::Run() {
    if (Anim) Anim->SetBool("canRun", true);
}

void BaseEnemyAnimController::Fire() {
    if (!Anim) return;
    Anim->SetBool("Hit", false);
    Anim->SetBool("canFire", true);
}

void BaseEnemyAnimController::Hit() {
    if (Anim) Anim->SetBool("Hit", true);
}

void BaseEnemyAnimController::Die() {
    // The upper bound is exclusive, so the drawn number is 1 to 4.
    if (Anim) Anim->SetTrigger("Die" + std::to_string(eng::Random::Range(1, 5)));
}

}  // namespace dm
