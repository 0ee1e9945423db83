// The firing position table: one row per position, found by the game's integer, by the name
// of its hit zone and by its enum, in the order of the level's yaw limits.
#include <gtest/gtest.h>

#include "battle/FiringPosition.h"
#include "battle/LevelFile.h"

using dm::FiringPosition;

TEST(FiringPositions, EachRowIsFoundByItsNumberItsHitZoneAndItsEnumInTheOrderOfTheLimits) {
    struct Case {
        FiringPosition p;
        int value;
        size_t limits;
        const char* hit;
        const char* button;
    };
    const Case cases[] = {{FiringPosition::Centre, 0, 0, "center", "centerButton"},
                          {FiringPosition::Left, 1, 1, "left", "leftButton"},
                          {FiringPosition::Right, -1, 2, "right", "rightButton"}};
    dm::BattleSceneDef scene;
    scene.centerPosition = "c";
    scene.leftPosition = "l";
    scene.rightPosition = "r";
    const char* points[] = {"c", "l", "r"};
    for (const Case& c : cases) {
        const dm::FiringPositionRow& row = dm::rowOf(c.p);
        EXPECT_EQ(row.value(), c.value);
        EXPECT_EQ(&row, &dm::kFiringPositions[c.limits]) << c.hit;
        EXPECT_EQ(size_t(row.limits), c.limits);
        EXPECT_EQ(dm::findFiringPosition(c.value), &row);
        EXPECT_EQ(dm::findFiringPositionByHit(c.hit), &row);
        EXPECT_STREQ(row.button, c.button);
        EXPECT_EQ(scene.pointOf(c.p), points[c.limits]);
    }
    EXPECT_EQ(dm::findFiringPosition(2), nullptr);
    EXPECT_EQ(dm::findFiringPosition(-2), nullptr);
    EXPECT_EQ(dm::findFiringPositionByHit("up"), nullptr);
    EXPECT_EQ(dm::findFiringPositionByHit(""), nullptr);
}
