#pragma once
// The game's random numbers: a small generator of our own (xoshiro256**, seeded through
// splitmix64), so that one seed gives the same draws on every platform and library.
#include <cstdint>

namespace eng {

// One independent stream of random numbers.
class Rng {
  public:
    // A stream that starts from this seed.
    explicit Rng(uint64_t seed);
    // Restarts the stream from this seed.
    void reseed(uint64_t seed);
    // The next 64 random bits.
    uint64_t next();
    // A whole number drawn uniformly from [a, b), b excluded; a when b <= a.
    int range(int a, int b);
    // A real number drawn uniformly between a and b, both ends included; a when a == b.
    float range(float a, float b);
    // A real number drawn uniformly from [0, 1], both ends included.
    float value();

  private:
    uint64_t s_[4];
};

// The shared stream the game draws from (main thread only).
class Random {
  public:
    // Restarts the shared stream from this seed; every sequence then repeats exactly.
    static void seed(uint64_t seed);
    // The seed in use (a time-of-day seed when seed() was never called).
    static uint64_t currentSeed();
    // A whole number drawn uniformly from [a, b), b excluded; a when b <= a.
    static int Range(int a, int b);
    // A whole number drawn uniformly from a to b, both ends included; a when b <= a.
    static int Between(int a, int b);
    // A real number drawn uniformly between a and b, both ends included; a when a == b.
    static float Range(float a, float b);
    // A real number drawn uniformly from [0, 1], both ends included.
    static float value();
};

}  // namespace eng
