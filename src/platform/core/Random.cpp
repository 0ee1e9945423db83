/*
 * Turns a 64-bit seed into four words of state and derives integers and floats from the top bits
 * of each draw. The static functions forward to one process-wide stream, which seeds itself on
 * first use unless Random::seed() came before. Draws depend on call order, so an added or dropped
 * draw shifts all later results.
 */
#include "platform/core/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace eng {
namespace {

uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

struct Shared {
    bool seeded = false;
    uint64_t seed = 0;
    Rng rng{0};
};

Shared& shared() {
    static Shared s;
    return s;
}

Rng& sharedRng() {
    Shared& s = shared();
    if (!s.seeded) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        const auto mono = std::chrono::steady_clock::now().time_since_epoch();
        // Going through Random::seed() records the seed, so currentSeed() can report it and the
        // run can be repeated.
        Random::seed(uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) ^
                     rotl(uint64_t(mono.count()), 32));
    }
    return s.rng;
}

}  // namespace

Rng::Rng(uint64_t seed) {
    reseed(seed);
}

void Rng::reseed(uint64_t seed) {
    // splitmix64 never yields four zero words, so the state is always valid.
    for (uint64_t& word : s_) word = splitmix64(seed);
}

uint64_t Rng::next() {
    const uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

int Rng::range(int a, int b) {
    if (b <= a) return a;
    // Lemire's multiply-and-reject on 32-bit draws: exact uniformity without division per draw.
    const uint32_t span = uint32_t(int64_t(b) - int64_t(a));
    // The high half of the product is the offset from a, the low half decides on rejection.
    uint64_t m = uint64_t(uint32_t(next() >> 32)) * span;
    if (uint32_t(m) < span) {
        // Reached only when the low half is below span, so the division is rare. For range(1, 7)
        // span is 6 and threshold 4: low halves under 4 are redrawn, which leaves each result
        // equally many draws.
        const uint32_t threshold = uint32_t(0u - span) % span;
        while (uint32_t(m) < threshold) m = uint64_t(uint32_t(next() >> 32)) * span;
    }
    return int(int64_t(a) + int64_t(m >> 32));
}

float Rng::value() {
    // 24 random bits over 2^24 - 1, so both 0 and 1 can come out.
    return float(next() >> 40) / 16777215.0f;
}

float Rng::range(float a, float b) {
    // Returns without drawing, so the stream does not advance.
    if (a == b || std::isnan(a) || std::isnan(b)) return a;
    const float r = std::lerp(a, b, value());
    return std::clamp(r, std::min(a, b), std::max(a, b));
}

void Random::seed(uint64_t seed) {
    Shared& s = shared();
    s.seed = seed;
    s.seeded = true;
    s.rng.reseed(seed);
}

uint64_t Random::currentSeed() {
    sharedRng();
    return shared().seed;
}

int Random::Range(int a, int b) {
    return sharedRng().range(a, b);
}
int Random::Between(int a, int b) {
    if (b <= a) return a;
    if (b < std::numeric_limits<int>::max()) return sharedRng().range(a, b + 1);
    // b + 1 does not fit: the whole int range is 32 raw bits, else draw one lower and add one.
    if (a == std::numeric_limits<int>::min()) return int(uint32_t(sharedRng().next() >> 32));
    // Here a is above the smallest int, so a - 1 cannot overflow. From 5 to the largest int, this
    // draws from 4 up to one below the largest, then adds one.
    return sharedRng().range(a - 1, b) + 1;
}
float Random::Range(float a, float b) {
    return sharedRng().range(a, b);
}
float Random::value() {
    return sharedRng().value();
}

}  // namespace eng
