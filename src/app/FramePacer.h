#pragma once
// Paces the window's frames to the display. Where buffer swaps wait for the display (vsync)
// nothing is added; where they do not (no vsync, or a driver that takes the swap interval and
// ignores it, which shows as frames well under the display's period) each frame is held back
// to the display's rate.
#include <vector>

namespace dm {

class FramePacer {
  public:
    // period: the display's frame time in seconds; vsync: the driver says swaps wait.
    FramePacer(double period, bool vsync);
    // After a swap at `now` (seconds on a steady clock): how long to wait before the next
    // frame starts (0 when it may start at once).
    double afterSwap(double now);
    bool capping() const { return capping_; }
    double period() const { return period_; }

  private:
    double period_;
    bool capping_;
    double next_ = -1.0;  // when the next frame may start
    double last_ = -1.0;  // the previous swap
    int fast_ = 0;        // frames in a row well under the period while vsync is claimed
};

// Frame times of the frames shown, in milliseconds, and their percentiles.
class FrameTimes {
  public:
    void add(double ms) { ms_.push_back(ms); }
    bool empty() const { return ms_.empty(); }
    // The p-th percentile (0..100) by the nearest rank.
    double percentile(double p) const;

  private:
    std::vector<double> ms_;
};

}  // namespace dm
