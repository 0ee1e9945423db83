/*
 * Plays the roll clip and schedules PlayRunAnim by name, whether or not a clip player exists.
 */
#include "player/PlayerFakeAnim.h"

#include "platform/animation/Animation.h"

namespace dm {

void PlayerFakeAnim::PlayRoleAnim() {
    if (auto* anim = GetComponent<eng::Animation>()) anim->Play("Roll_Forward");
    Invoke("PlayRunAnim", 1.f);
}

void PlayerFakeAnim::PlayRunAnim() {}

}  // namespace dm
