// The wheel's weighted draw (the chances, their sorting and scaling, the refusal above a
// whole) and the reward tables of data/rewards.json with the faults the reader names.
#include <gtest/gtest.h>

#include <map>

#include "platform/core/Random.h"
#include "rewards/DailyBonusController.h"
#include "rewards/RewardsFile.h"

using namespace dm;

// GetRandom is handed the random value instead of drawing one, so each case has a single exact
// answer. The value is scaled by the sum of the chances, then each chance is taken off in turn
// until the rest fits within one, and the index of that segment comes back.
TEST(WheelDraw, TheRandomValueWalksTheChancesInOrder) {
    struct Case {
        std::vector<float> p;
        float r;
        int want;
    };
    const Case cases[] = {
        {{0.5f, 0.3f, 0.2f}, 0.6f, 1},  // 0.6 - 0.5 = 0.1 is within 0.3
        {{0.5f, 0.3f, 0.2f}, 0.5f, 0},  // on the edge the earlier segment wins
        {{0.5f, 0.3f, 0.2f}, 1.0f, 2},
        {{0.5f, 0.3f, 0.2f}, 0.0f, 0},
        {{0.4f, 0.4f}, 0.6f, 1},   // chances of 0.8 scale the value: 0.48 - 0.4 = 0.08
        {{0.4f, 0.4f}, 0.45f, 0},  // 0.36 is within the first
        {{0.f, 0.f}, 0.5f, 0},     // no chance at all: the first covers 0
        {{}, 0.5f, -1},            // no segment
    };
    for (const Case& c : cases) {
        std::string why;
        // The reason stays empty even for the empty list, so -1 without a reason means there was
        // nothing to pick and -1 with one means the chances were refused.
        EXPECT_EQ(ProbabilityController::GetRandom(c.p, c.r, &why), c.want) << c.r;
        EXPECT_EQ(why, "");
    }
    std::string why;
    // 0.6 + 0.5 = 1.1 is above a whole, so the draw is refused even though 0.1 lies well within
    // the first segment: the sum decides, not the value.
    EXPECT_EQ(ProbabilityController::GetRandom({0.6f, 0.5f}, 0.1f, &why), -1);
    EXPECT_EQ(why, "Overall probability is greater than 1");
    // Eight chances that make a whole in percent may add up a hair above 1 in floats.
    std::vector<float> eight;
    for (const WheelSegmentDef& s : RewardsFileReader::builtIn().wheel)
        eight.push_back(s.ProbabilityPercent / 100.f);
    // A value of 1 is the hardest one here, since the walk has to use up nearly all the chances.
    // An index of 0 or more shows that rounding neither trips the check on the sum nor lets the
    // walk run off the end.
    EXPECT_GE(ProbabilityController::GetRandom(eight, 1.f, &why), 0) << why;
}

TEST(WheelDraw, ItemsAreSortedLargestChanceFirstAndTheIndexIsOfTheSortedList) {
    std::vector<BonusItem> items = {{1, 10, 0}, {2, 60, 90}, {3, 30, 180}};
    eng::Random::seed(7);
    // ChoiceRandom reorders the caller's own vector, here from 10, 60, 30 to 60, 30, 10, so the
    // index it returns only fits the list as it stands after the call.
    const int i = ProbabilityController::ChoiceRandom(items);
    EXPECT_EQ(items[0].ID, 2);
    EXPECT_EQ(items[1].ID, 3);
    EXPECT_EQ(items[2].ID, 1);
    EXPECT_GE(i, 0);
    EXPECT_LT(i, 3);
}

// Over many seeded draws each segment comes up as often as its chance says, within one
// percentage point (about eight standard deviations at this count).
TEST(WheelDraw, TheShippedWheelMatchesItsChancesOverManySeededDraws) {
    std::vector<std::string> faults;
    RewardsFile file = RewardsFileReader::read(RewardsFileReader::defaultPath(), &faults);
    ASSERT_TRUE(faults.empty()) << faults[0];
    std::vector<BonusItem> items;
    std::map<int, double> want;
    for (const WheelSegmentDef& s : file.wheel) {
        items.push_back({s.ID, s.ProbabilityPercent, s.Angle});
        // Chances are summed by reward ID because segments may share one: two segments of 10
        // percent with the same ID make an expected share of 0.2.
        want[s.ID] += s.ProbabilityPercent / 100.0;
    }
    // The fixed seed makes the draws the same on each run, so the tolerance below cannot fail by
    // chance now and then.
    eng::Random::seed(2027);
    const int n = 100000;
    std::map<int, int> seen;
    for (int k = 0; k < n; ++k) {
        int i = ProbabilityController::ChoiceRandom(items);
        ASSERT_GE(i, 0);
        ++seen[items[size_t(i)].ID];
    }
    for (const auto& [id, p] : want) EXPECT_NEAR(double(seen[id]) / n, p, 0.01) << "reward " << id;
}

TEST(RewardTables, TheShippedFileIsSoundAndAFaultyOneIsRefusedWithThePlace) {
    std::vector<std::string> faults;
    RewardsFile f = RewardsFileReader::read(RewardsFileReader::defaultPath(), &faults);
    EXPECT_TRUE(faults.empty());
    EXPECT_EQ(f.wheel.size(), 8u);
    EXPECT_EQ(f.loginDays.size(), 7u);

    // Valid login days for the cases that test the wheel, so the fault looked for is the one
    // planted in the wheel.
    const std::string days = R"("loginDays": [1, 2, 3, 4, 5, 6, 7])";
    struct Case {
        std::string text, fault;
    };
    // 4294967297 is 2^32 + 1 and would shrink to an acceptable 1 in a 32-bit integer, so that case
    // needs the range check to come before any narrowing.
    const Case cases[] = {
        {R"({"wheel": [{"ID": 9, "ProbabilityPercent": 10, "Angle": 0}], )" + days + "}",
         "t: wheel[0].ID: 9 is not within 1 to 8"},
        {R"({"wheel": [{"ID": 1, "ProbabilityPercent": 60, "Angle": 0},
                       {"ID": 2, "ProbabilityPercent": 50, "Angle": 90}], )" +
             days + "}",
         "more than 100"},
        {R"({"wheel": [{"ID": 1, "ProbabilityPercent": 10, "Angle": 360}], )" + days + "}",
         "t: wheel[0].Angle: 360 is not below 360"},
        {R"({"wheel": [{"ID": 1, "ProbabilityPercent": 10, "Angle": 5},
                       {"ID": 2, "ProbabilityPercent": 10, "Angle": 5.5}], )" +
             days + "}",
         "t: wheel[1].Angle: rests within a degree of segment 0"},
        {R"({"wheel": [{"ID": 1, "ProbabilityPercent": 10, "Angel": 5}], )" + days + "}",
         "t: wheel[0].Angel: unknown field"},
        {R"({"wheel": [], )" + days + "}", "no segment"},
        {R"({"wheel": [{"ID": 1, "ProbabilityPercent": 10, "Angle": 0}], "loginDays": [1, 2]})",
         "t: loginDays: 2 entries, not 7"},
        {R"({"wheel": [{"ID": 1, "ProbabilityPercent": 10, "Angle": 0}], "loginDays": [1, 2, 3, 4, 5, 6, 4294967297]})",
         "t: loginDays[6]: 4294967297 is not within 0 to 99999"},
        {R"({"wheel": [{"ID": 1, "ProbabilityPercent": 10, "Angle": 0, "ID": 2}], )" + days + "}",
         "ID"},
        {"[1, 2]", "not a JSON object"},
        {"{", "not a JSON rewards file"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> out;
        RewardsFile r = RewardsFileReader::parse(c.text, "t", &out);
        ASSERT_FALSE(out.empty()) << c.text;
        bool found = false;
        for (const std::string& s : out) found = found || s.find(c.fault) != std::string::npos;
        EXPECT_TRUE(found) << c.text << "\n  first fault: " << out[0];
        EXPECT_TRUE(r.wheel.empty() && r.loginDays.empty()) << "nothing built from a refused file";
    }
}
