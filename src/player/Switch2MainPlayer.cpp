#include "player/Switch2MainPlayer.h"

namespace dm {

void Switch2MainPlayer::Start() {
    // to do
}

void Switch2MainPlayer::enablePlayer() {
    // to do
}

}  // namespace dm
