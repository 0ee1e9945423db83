#include "player/GernadeAI.h"

namespace dm {

void GernadeAI::Start() {
    // to do
}

void GernadeAI::Damage() {
    // to do
}

}  // namespace dm
