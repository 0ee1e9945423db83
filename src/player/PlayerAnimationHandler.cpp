/*
 * Keeps the chosen gun visible and forwards the grenade throw to the animator.
 */
#include "player/PlayerAnimationHandler.h"

#include "platform/animation/Animator.h"

namespace dm {

void PlayerAnimationHandler::enableGun(int id) {
    if (currentGunId >= 0 && size_t(currentGunId) < guns.size())
        if (eng::GameObject* g = guns[size_t(currentGunId)].get()) g->SetActive(false);
    if (id >= 0 && size_t(id) < guns.size())
        if (eng::GameObject* g = guns[size_t(id)].get()) g->SetActive(true);
    // Stored even when out of range: enableGun(-1) hides the current gun, and the next call then
    // has none to hide.
    currentGunId = id;
}

void PlayerAnimationHandler::PlayGernadeAnimation() {
    if (eng::Animator* a = animator.get()) a->SetTrigger("Gernade");
}

}  // namespace dm
