// Whole-number draws "from a to b" in a shipped battle take both ends: the enemy's alert in
// a level without a lookout comes 4, 5 or 6 seconds after the start, and over a handful of
// seeds both ends turn up.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ShippedBattle.h"

namespace {

struct Draws : battle_test::ShippedBattle {};

}  // namespace

TEST_F(Draws, TheAlertDelayOfALevelWithoutALookoutTakesBothEnds) {
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        enter(1, 2, seed);
        // enter() started the clock and ran 0.4 s of it.
        int frames = 24;
        while (!gsc()->canAlert && frames < 10 * 60) {
            run(1.f / 60.f);
            ++frames;
        }
        ASSERT_TRUE(gsc()->canAlert) << "seed " << seed;
        const float after = float(frames) / 60.f;
        const int whole = int(std::lround(after));
        EXPECT_NEAR(after, float(whole), 0.05f) << "seed " << seed;
        EXPECT_GE(whole, 4) << "seed " << seed;
        EXPECT_LE(whole, 6) << "seed " << seed;
        seen.insert(whole);
    }
    EXPECT_TRUE(seen.count(4)) << "the lower end never came";
    EXPECT_TRUE(seen.count(6)) << "the upper end never came";
}
