/*
 * Translates calls into animator parameters: lasting flags for walking, running and attacking,
 * one-shot triggers for hit and death. A flag keeps its value until another call changes it, so
 * the movement methods also clear the flags they replace. Without an animator, the calls do
 * nothing.
 */
#include "infantry/AnimationController.h"

#include "platform/animation/Animator.h"

namespace dm {

void AnimationController::Walk() {
    if (!anim) return;
    anim->SetBool("canWalk", true);
    anim->SetBool("canRun", false);
}

void AnimationController::Run() {
    if (!anim) return;
    anim->SetBool("canRun", true);
    anim->SetBool("canWalk", false);
    // Run is the one call here that clears Attack; Walk, CalmDown and Idle leave it as it was.
    anim->SetBool("Attack", false);
}

void AnimationController::Attack() {
    if (!anim) return;
    anim->SetBool("Attack", true);
    anim->SetBool("canRun", false);
}

void AnimationController::CalmDown() {
    if (!anim) return;
    anim->SetBool("canRun", false);
    anim->SetBool("canWalk", false);
}

void AnimationController::Idle() {
    if (!anim) return;
    anim->SetBool("canWalk", false);
    anim->SetBool("canRun", false);
}

void AnimationController::CanHit() {
    if (anim) anim->SetTrigger("Hit");
}

void AnimationController::CanDie() {
    if (anim) anim->SetTrigger("Die1");
}

}  // namespace dm
