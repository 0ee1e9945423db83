#include "infantry/LookAtPlayer.h"

namespace dm {

void LookAtPlayer::Start() {
    // to do
}

void LookAtPlayer::LateUpdate() {
    // to do
}

}  // namespace dm
