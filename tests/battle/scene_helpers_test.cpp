// The scene helpers of the battle: hiding spots handed out and given back, and the scenery
// texture set by level.
#include <gtest/gtest.h>

#include <set>

#include "battle/EnvironmentHandler.h"
#include "battle/TargetsAssigner.h"
#include "platform/core/Random.h"
#include "support/GameFixture.h"

using namespace dm;

struct HidingSpots : GameFixture {};

TEST_F(HidingSpots, EverySpotOnceThenAFailureUntilOneIsGivenBack) {
    auto* spots = eng::GameObject::Create("Targets")->AddComponent<TargetsAssigner>();
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* s = eng::GameObject::Create("Spot");
        s->transform()->setPosition({float(i), 0, 50});
        spots->hidingTarget.emplace_back(s->transform());
    }
    // The spots were added after the component was created, so a frame passes before unique_pos is
    // read; its order follows hidingTarget, so entry 2 has the third spot's x of 2.
    frames(1);
    ASSERT_EQ(spots->unique_pos.size(), 3u);
    EXPECT_FLOAT_EQ(spots->unique_pos[2].pos_x, 2.f);
    EXPECT_EQ(spots->x, -1);
    eng::Random::seed(5);
    std::set<int> taken;
    // The set drops repeats, so three draws can equal {0, 1, 2} only if each index came out once,
    // in whatever order the seed gives.
    for (int i = 0; i < 3; ++i) taken.insert(spots->hideEnemyIndex());
    EXPECT_EQ(taken, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(spots->hideEnemyIndex(), -1);
    // With the other two still taken, index 1 is the only possible draw, whatever the random
    // state.
    spots->reset_IndexSpace(1);
    EXPECT_EQ(spots->hideEnemyIndex(), 1);
    EXPECT_EQ(spots->hidingIndex, 1);
}

TEST(Scenery, TextureSetByLevel) {
    // Levels on both sides of each change (5 and 6, 10 and 11, 15 and 16) catch a bound that is
    // off by one.
    const std::pair<int, const char*> cases[] = {{3, ""},        {5, ""},        {6, "snow"},
                                                 {8, "snow"},    {10, "snow"},   {11, "desert"},
                                                 {12, "desert"}, {15, "desert"}, {16, ""}};
    for (auto [level, set] : cases)
        EXPECT_EQ(EnvironmentHandler::textureSetFor(level), set) << level;
}
