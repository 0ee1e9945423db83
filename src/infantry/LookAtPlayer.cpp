/*
 * Finds its target once, then turns to it in LateUpdate, after the frame's Update calls.
 */
#include "infantry/LookAtPlayer.h"

#include "core/Names.h"

namespace dm {

void LookAtPlayer::Start() {
    Go = eng::GameObject::FindWithTag(tags::BarToLook);
}

void LookAtPlayer::LateUpdate() {
    if (Go) transform()->LookAt(Go->transform());
}

}  // namespace dm
