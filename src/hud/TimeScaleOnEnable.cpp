/*
 * Rewrites the time scale to zero on each fixed step.
 */
#include "hud/TimeScaleOnEnable.h"

namespace dm {

void TimeScaleOnEnable::FixedUpdate() {
    eng::Time::setTimeScale(0.f);
}

}  // namespace dm
