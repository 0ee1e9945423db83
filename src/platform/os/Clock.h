#pragma once
// The wall clock the game reads: the system clock, or a manual one that a script or test sets and
// that then moves only with the frames and explicit jumps.
#include "platform/os/DateTime.h"

namespace eng {

class Clock {
  public:
    // The current local time, kind Local.
    static DateTime Now();
    // The current time in UTC, kind Utc.
    static DateTime UtcNow();
    // Switches to the manual clock, starting at this local time (a Utc value is taken as is).
    static void set(const DateTime& localNow);
    // Moves the manual clock on by a frame's unscaled seconds; ignored for the system clock and
    // for negative or non-finite values.
    static void tick(double unscaledSeconds);
    // Jumps the manual clock by this many seconds (negative goes back); ignored for the system
    // clock.
    static void advance(double seconds);
    // Goes back to the system clock.
    static void useSystem();
    // True while the manual clock is in use.
    static bool isManual();
};

}  // namespace eng
