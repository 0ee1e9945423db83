#include "platform/os/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

namespace eng {
namespace {

struct Manual {
    std::mutex mutex;
    bool on = false;
    // UTC ticks, so that the clock moves through daylight-saving changes correctly.
    int64_t utcTicks = 0;
    // Part of a tick not yet added (within half a tick), so that many small frames add up.
    double carry = 0;
};

Manual& manual() {
    static Manual m;
    return m;
}

int64_t systemUtcTicks() {
    using namespace std::chrono;
    const auto since = duration_cast<duration<int64_t, std::ratio<1, 10'000'000>>>(
        system_clock::now().time_since_epoch());
    return DateTime::UnixEpochTicks + since.count();
}

void moveManual(double seconds, bool forwardOnly) {
    if (!std::isfinite(seconds) || (forwardOnly && seconds <= 0)) return;
    Manual& m = manual();
    std::lock_guard lock(m.mutex);
    if (!m.on) return;
    // Beyond the whole calendar range every jump saturates anyway.
    const double limit = double(DateTime::MaxTicks);
    const double exact =
        std::clamp(seconds * double(TimeSpan::TicksPerSecond) + m.carry, -limit, limit);
    const double whole = std::round(exact);
    m.carry = exact - whole;
    const int64_t delta = static_cast<int64_t>(whole);
    m.utcTicks = DateTime::fromTicks(m.utcTicks).AddTicks(delta).Ticks();
}

}  // namespace

DateTime Clock::UtcNow() {
    Manual& m = manual();
    {
        std::lock_guard lock(m.mutex);
        if (m.on) return DateTime::fromTicks(m.utcTicks, DateKind::Utc);
    }
    return DateTime::fromTicks(systemUtcTicks(), DateKind::Utc);
}

DateTime Clock::Now() {
    return UtcNow().ToLocalTime();
}

void Clock::set(const DateTime& localNow) {
    // Local and Unspecified values both count as local time here.
    const int64_t utc = localNow.ToUniversalTime().Ticks();
    Manual& m = manual();
    std::lock_guard lock(m.mutex);
    m.on = true;
    m.utcTicks = utc;
    m.carry = 0;
}

void Clock::tick(double unscaledSeconds) {
    moveManual(unscaledSeconds, true);
}

void Clock::advance(double seconds) {
    moveManual(seconds, false);
}

void Clock::useSystem() {
    Manual& m = manual();
    std::lock_guard lock(m.mutex);
    m.on = false;
}

bool Clock::isManual() {
    Manual& m = manual();
    std::lock_guard lock(m.mutex);
    return m.on;
}

}  // namespace eng
