#include "player/PlayerStatus.h"

namespace dm {

void PlayerStatus::Awake() {
    // to do
}

void PlayerStatus::Start() {
    // to do
}

void PlayerStatus::switchPlayer() {
    // to do
}

}  // namespace dm
