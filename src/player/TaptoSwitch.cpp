#include "player/TaptoSwitch.h"

namespace dm {

void TaptoSwitch::Start() {
    // to do
}

void TaptoSwitch::tapToStart() {
    // to do
}

}  // namespace dm
