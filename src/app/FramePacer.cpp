#include "app/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace dm {

namespace {
// A claimed vsync that lets this many frames in a row through at under 3/4 of the period
// does not hold: from then on the pacer holds the frames itself.
constexpr int kFastFramesToDistrust = 30;
}  // namespace

FramePacer::FramePacer(double period, bool vsync)
    : period_(period > 0.0 ? period : 1.0 / 60.0), capping_(!vsync) {}

double FramePacer::afterSwap(double now) {
    if (!capping_ && last_ >= 0.0) {
        fast_ = now - last_ < 0.75 * period_ ? fast_ + 1 : 0;
        if (fast_ >= kFastFramesToDistrust) capping_ = true;
    }
    last_ = now;
    if (!capping_) return 0.0;
    // The next frame starts one period after this one was due; a late frame starts the count
    // again from now instead of rushing to catch up.
    next_ = next_ < 0.0 ? now + period_ : next_ + period_;
    if (next_ < now) next_ = now;
    return next_ - now;
}

double FrameTimes::percentile(double p) const {
    if (ms_.empty()) return 0.0;
    std::vector<double> sorted = ms_;
    std::sort(sorted.begin(), sorted.end());
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * double(sorted.size()));
    const size_t i = size_t(std::max(rank, 1.0)) - 1;
    return sorted[std::min(i, sorted.size() - 1)];
}

}  // namespace dm
