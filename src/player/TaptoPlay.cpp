#include "player/TaptoPlay.h"

namespace dm {

void TaptoPlay::Start() {
    // to do
}

void TaptoPlay::tapToStart() {
    // to do
}

void TaptoPlay::play_moveSound() {
    // to do
}

}  // namespace dm
