/*
 * Answers from the TimeState of the current world, looked up on each call, so values follow
 * whichever world is current.
 */
#include "platform/time/Time.h"

#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"

namespace eng {
namespace {
TimeState& ts() { return World::current().time(); }
}  // namespace

float Time::deltaTime() { return ts().inFixedStep ? ts().fixedDeltaTime : ts().deltaTime; }
// Narrowed to float, which past 65536 seconds resolves only 1/128 s; timeAsDouble() keeps the
// precision.
float Time::time() { return float(ts().time); }
double Time::timeAsDouble() { return ts().time; }
float Time::unscaledDeltaTime() { return ts().unscaledDeltaTime; }
float Time::unscaledTime() { return float(ts().unscaledTime); }
float Time::realtimeSinceStartup() { return float(ts().realtime); }
float Time::timeScale() { return ts().timeScale; }
void Time::setTimeScale(float s) {
    const float before = ts().timeScale;
    ts().timeScale = s < 0 ? 0 : s;
    // Only the change from running to paused asks for a sync; setting 0 again does not.
    if (before != 0 && ts().timeScale == 0) Prefs::SyncSoon();  // a pause: a likely place to stop
}
float Time::fixedDeltaTime() { return ts().fixedDeltaTime; }
void Time::setFixedDeltaTime(float s) {
    if (s > 0) ts().fixedDeltaTime = s;
}
uint64_t Time::frameCount() { return ts().frameCount; }

}  // namespace eng
