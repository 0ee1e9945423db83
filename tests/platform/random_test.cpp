#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "platform/core/Random.h"

using eng::Random;
using eng::Rng;

TEST(RngTest, MatchesTheReferenceGenerator) {
    // xoshiro256** with its state filled by splitmix64 from the seed.
    Rng zero(0);
    EXPECT_EQ(zero.next(), 0x99EC5F36CB75F2B4ULL);
    EXPECT_EQ(zero.next(), 0xBF6E1F784956452AULL);
    EXPECT_EQ(zero.next(), 0x1A5F849D4933E6E0ULL);
    Rng other(12345);
    EXPECT_EQ(other.next(), 0xBE6A36374160D49BULL);
    EXPECT_EQ(other.next(), 0x214AAA0637A688C6ULL);
    EXPECT_EQ(other.next(), 0xF69D16DE9954D388ULL);
}

TEST(RngTest, SameSeedSameSequence) {
    Rng a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        const int x = a.range(0, 1000);
        EXPECT_EQ(x, b.range(0, 1000));
        differs |= x != c.range(0, 1000);
        EXPECT_EQ(a.range(-1.0f, 1.0f), b.range(-1.0f, 1.0f));
        EXPECT_EQ(a.value(), b.value());
    }
    EXPECT_TRUE(differs);
    a.reseed(7);
    Rng fresh(7);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(a.next(), fresh.next());
}

TEST(RngTest, IntegerRangeExcludesTheUpperBound) {
    struct Case {
        int a, b;
    };
    const Case cases[] = {{0, 3}, {-2, 2}, {5, 6}, {INT_MIN, INT_MIN + 2}, {INT_MAX - 2, INT_MAX}};
    Rng rng(1);
    for (const Case& c : cases) {
        std::vector<int> seen(size_t(int64_t(c.b) - c.a), 0);
        for (int i = 0; i < 2000; ++i) {
            const int x = rng.range(c.a, c.b);
            ASSERT_GE(x, c.a);
            ASSERT_LT(x, c.b);
            ++seen[size_t(int64_t(x) - c.a)];
        }
        for (int n : seen) EXPECT_GT(n, 0) << "range " << c.a << ".." << c.b;
    }
    for (int i = 0; i < 2000; ++i) {
        const int x = rng.range(INT_MIN, INT_MAX);
        EXPECT_LT(x, INT_MAX);
    }
    // An empty or reversed range gives its lower bound without drawing.
    Rng probe(9), untouched(9);
    EXPECT_EQ(probe.range(5, 5), 5);
    EXPECT_EQ(probe.range(5, 3), 5);
    EXPECT_EQ(probe.range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(probe.next(), untouched.next());
}

TEST(RngTest, FloatRangeIncludesBothEnds) {
    Rng rng(3);
    // Only three floats lie in this range, so both ends come out often.
    const float a = 1.0f, b = std::nextafter(std::nextafter(1.0f, 2.0f), 2.0f);
    bool sawA = false, sawB = false;
    for (int i = 0; i < 1000; ++i) {
        const float x = rng.range(a, b);
        ASSERT_GE(x, a);
        ASSERT_LE(x, b);
        sawA |= x == a;
        sawB |= x == b;
    }
    EXPECT_TRUE(sawA);
    EXPECT_TRUE(sawB);
    for (int i = 0; i < 10000; ++i) {
        const float v = rng.value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float r = rng.range(5.0f, 2.0f);  // reversed bounds still stay between them
        ASSERT_GE(r, 2.0f);
        ASSERT_LE(r, 5.0f);
    }
}

TEST(RngTest, DrawsAreRoughlyUniform) {
    Rng rng(2024);
    constexpr int Buckets = 6, Draws = 60000;
    std::vector<int> ints(Buckets, 0), floats(Buckets, 0);
    for (int i = 0; i < Draws; ++i) {
        ++ints[size_t(rng.range(0, Buckets))];
        ++floats[std::min(Buckets - 1, int(rng.value() * Buckets))];
    }
    auto chiSquare = [](const std::vector<int>& counts) {
        const double expected = double(Draws) / Buckets;
        double chi = 0;
        for (int n : counts) chi += (n - expected) * (n - expected) / expected;
        return chi;
    };
    // Five degrees of freedom: 30 is far beyond any fair outcome (p < 0.0001).
    EXPECT_LT(chiSquare(ints), 30.0);
    EXPECT_LT(chiSquare(floats), 30.0);
}

TEST(RngTest, LargeSpansHaveNoModuloBias) {
    // With a span of 3 * 2^30, taking 32 random bits modulo the span would put half the draws
    // in the lowest third.
    Rng rng(11);
    const int a = INT_MIN;
    const int b = int(int64_t(INT_MIN) + 3 * (int64_t(1) << 30));
    int low = 0;
    constexpr int Draws = 30000;
    for (int i = 0; i < Draws; ++i)
        if (int64_t(rng.range(a, b)) - a < (int64_t(1) << 30)) ++low;
    EXPECT_NEAR(double(low) / Draws, 1.0 / 3.0, 0.02);
}

TEST(RandomTest, SharedStreamRepeatsFromItsSeed) {
    // Whatever seed is in use (a time-of-day one when never seeded) replays the same draws.
    Random::value();
    const uint64_t initial = Random::currentSeed();
    Random::seed(initial);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 100));
    Random::seed(initial);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 100), first[size_t(i)]);

    Random::seed(99);
    EXPECT_EQ(Random::currentSeed(), 99u);
    Rng same(99);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Random::Range(-3, 3), same.range(-3, 3));
        EXPECT_EQ(Random::Range(0.0f, 10.0f), same.range(0.0f, 10.0f));
        EXPECT_EQ(Random::value(), same.value());
    }
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

// "From a to b" in the game's rules: both ends come out, nothing outside, even at the edges of
// int where b + 1 does not fit.
TEST(RandomTest, BetweenIncludesBothEnds) {
    Random::seed(7);
    struct Case {
        int a, b;
    };
    const int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    for (const Case c : {Case{4, 6}, Case{-2, 1}, Case{0, 0}, Case{kMax - 2, kMax}}) {
        std::set<int> seen;
        for (int i = 0; i < 400; ++i) {
            const int v = Random::Between(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LE(v, c.b);
            seen.insert(v);
        }
        EXPECT_EQ(seen.size(), size_t(c.b - c.a + 1)) << c.a << ".." << c.b;
    }
    EXPECT_EQ(Random::Between(5, 3), 5);
    for (int i = 0; i < 50; ++i) (void)Random::Between(kMin, kMax);  // no overflow (sanitizers)
}
