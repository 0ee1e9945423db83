/*
 * Passes idle and death calls on to the animator that Awake looks up; without one, both calls do
 * nothing.
 */
#include "vehicles/SuicideBomberAnimController.h"

#include "platform/animation/Animator.h"

namespace dm {

void SuicideBomberAnimController::Awake() {
    anim = GetComponent<eng::Animator>();
}

void SuicideBomberAnimController::Idle() {
    if (anim) anim->SetBool("idle", true);
}

void SuicideBomberAnimController::Die() {
    if (anim) anim->SetTrigger("die");
}

}  // namespace dm
