#include "player/GernadeThrow.h"

namespace dm {

void GernadeThrow::ThroughIt() {
    // to do
}

}  // namespace dm
