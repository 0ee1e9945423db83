/*
 * Turns the distance from the starting point into the model's z scale each frame, until it reaches
 * 1.
 */
#include "player/TracerStreak.h"

#include <algorithm>

namespace dm {

void TracerStreak::Start() {
    from_ = transform()->position();
    stretch();
}

void TracerStreak::LateUpdate() {
    stretch();
}

void TracerStreak::stretch() {
    const float flown = glm::distance(transform()->position(), from_);
    // With length 2.6, 1.3 m flown gives k = 0.5; the lower bounds keep the divisor and the scale
    // above zero.
    const float k = std::clamp(flown / std::max(length, 1e-3f), 0.02f, 1.f);
    transform()->setLocalScale({1.f, 1.f, k});
    if (k >= 1.f) setEnabled(false);  // full length: nothing more to do
}

}  // namespace dm
