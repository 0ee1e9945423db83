#pragma once
// The game's clocks: scaled game time that stops at time scale 0, unscaled frame time, and
// real time since start-up.
#include <cstdint>

namespace eng {

struct TimeState {
    double time = 0;              // scaled seconds since start
    double unscaledTime = 0;      // unscaled seconds since start
    double fixedTime = 0;         // scaled time of the last fixed step
    double realtime = 0;          // seconds since start-up (the unscaled clock)
    float deltaTime = 0;          // scaled frame time
    float unscaledDeltaTime = 0;  // unscaled frame time
    float timeScale = 1;          // 0 pauses, 1 runs
    float fixedDeltaTime = 0.02f; // scaled seconds per fixed step
    float maximumDeltaTime = 1.f / 3.f;
    double fixedAccumulator = 0;
    bool inFixedStep = false;
    uint64_t frameCount = 0;
};

class Time {
public:
    // Scaled frame time (the fixed step inside FixedUpdate).
    static float deltaTime();
    // Scaled game time in seconds.
    static float time();
    // Scaled game time in double precision.
    static double timeAsDouble();
    // Unscaled frame time.
    static float unscaledDeltaTime();
    // Unscaled time since start.
    static float unscaledTime();
    // Seconds since start-up that keep running at time scale 0.
    static float realtimeSinceStartup();
    // Global time scale.
    static float timeScale();
    static void setTimeScale(float s);
    // Seconds per fixed step.
    static float fixedDeltaTime();
    static void setFixedDeltaTime(float s);
    // Frames since start.
    static uint64_t frameCount();
};

}  // namespace eng
