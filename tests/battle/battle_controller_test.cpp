// The battle controller: time texts, armour tiers, kills counted only while the level runs,
// targets, victory on every target, medi-pack repairs, hit-side warnings and the firing
// positions.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "battle/MissionTask.h"
#include "frontend/UIScreensHandler.h"
#include "platform/prefs/Prefs.h"
#include "player/MouseLookingMachineTovik.h"

using namespace dm;
using battle_test::BattleFixture;

namespace {

// Kills in these tests are reported by calling the controller directly, so no enemy has to be
// shot.
struct Battle : BattleFixture {
    // A level of five soldiers and one tank, three soldiers out at the start.
    void buildFiveAndATank(std::vector<float> bases = {100.f}) {
        build(
            [&](LevelOrganiser& l) {
                // The total includes the tank, so 6 gives a soldier target of 5. The first wave is
                // empty.
                l.totalEnemies = 6;
                l.enemiesInFirstWave = 0;
                l.levelTime = 100.f;
                l.tankParams->enemiesCount = 1;
            },
            bases);
    }
};

}  // namespace

// Below a minute the text starts with a space, and from 10 s the colon has spaces around it too.
// Fractions are dropped, so 59.99 shows 59. Minutes get a leading zero even with two digits: 600 s
// is 010:00.
TEST(BattleTime, TextsOfTheTimer) {
    const std::pair<float, const char*> cases[] = {
        {45.f, " 00 : 45"}, {5.f, " 00:05"},  {125.f, "02:05"},   {600.f, "010:00"},
        {0.f, " 00:00"},    {9.9f, " 00:09"}, {10.f, " 00 : 10"}, {59.99f, " 00 : 59"},
        {60.f, "01:00"},    {70.f, "01:10"}};
    for (auto [t, text] : cases) EXPECT_EQ(GameSceneController::getTimeString(t), text) << t;
}

// Each tier adds 20 to 100, so tier 2 gives 140; a tier outside 0 to 3, such as 7, falls back to
// 100.
TEST_F(Battle, ArmourValueFollowsTheStoredTier) {
    const std::pair<int, float> cases[] = {
        {0, 100.f}, {1, 120.f}, {2, 140.f}, {3, 160.f}, {7, 100.f}};
    for (auto [tier, armour] : cases)
        EXPECT_FLOAT_EQ(GameSceneController::armourValueFor(tier), armour);
    // Stored before the build, because the controller has its armour value by the time build()
    // returns.
    eng::Prefs::SetInt("armour_selected", 2);
    buildFiveAndATank();
    EXPECT_FLOAT_EQ(gsc->armourHealth, 140.f);
}

TEST_F(Battle, AnAbsentArmourTierGivesAHundred) {
    buildFiveAndATank();
    EXPECT_FLOAT_EQ(gsc->armourHealth, 100.f);
}

// 20 less 3 tanks, 2 helicopters and 1 Humvee leaves 14 soldiers. The task list holds soldiers,
// tanks and helicopters in that order; the Humvee is subtracted but has no slot of its own.
TEST_F(Battle, SoldierTargetIsTheTotalLessEveryVehicle) {
    build([](LevelOrganiser& l) {
        l.totalEnemies = 20;
        l.tankParams->enemiesCount = 3;
        l.HeliParams->enemiesCount = 2;
        l.HumveeParams = weaponVehicle{};
        l.HumveeParams->enemiesCount = 1;
        l.enemiesInFirstWave = 0;
    });
    EXPECT_EQ(level->totalhumanEnemies, 14);
    EXPECT_EQ(MissionTask(*level).listOfTask, (std::array<int, 3>{14, 3, 2}));
    // The controller's own task list is checked after one frame, unlike the level's total, which
    // is ready straight after the build.
    frames(1);
    EXPECT_EQ(gsc->missionTasks.listOfTask, (std::array<int, 3>{14, 3, 2}));
}

// Each block changes one condition and reports the same kill, so a count that moves points to the
// condition that failed. Type 0 is a soldier.
TEST_F(Battle, KillsCountOnlyWhileTheLevelRuns) {
    buildFiveAndATank();
    run(3.f);
    gsc->IncrementEnemiesCountWithType(0);  // briefing still open
    EXPECT_EQ(gsc->missionProgress.listOfTask[0], 0);
    gsc->startGame();
    gsc->IncrementEnemiesCountWithType(0);  // the first 0.3 s do not count either
    EXPECT_EQ(gsc->missionProgress.listOfTask[0], 0);
    run(0.4f);
    gsc->introInProgress = true;
    gsc->IncrementEnemiesCountWithType(0);
    EXPECT_EQ(gsc->missionProgress.listOfTask[0], 0);
    gsc->introInProgress = false;
    gsc->IncrementEnemiesCountWithType(0);
    // Type 7 lies outside the three slots, so the list must stay at one soldier.
    gsc->IncrementEnemiesCountWithType(7);  // scored, not counted
    EXPECT_EQ(gsc->missionProgress.listOfTask, (std::array<int, 3>{1, 0, 0}));
    gsc->isGameOver = true;
    gsc->IncrementEnemiesCountWithType(0);
    EXPECT_EQ(gsc->missionProgress.listOfTask[0], 1);
}

// Five soldiers alone do not win, as the tank is still missing. The helicopter target is 0 and so
// is met from the start.
TEST_F(Battle, TheLevelIsWonOnlyWhenEveryTargetIsMetAndCompletesTwoSecondsLater) {
    buildFiveAndATank();
    startRunning();
    for (int i = 0; i < 5; ++i) gsc->IncrementEnemiesCountWithType(0);
    EXPECT_FALSE(gsc->isGameCompleted);
    gsc->IncrementEnemiesCountWithType(1);
    EXPECT_TRUE(gsc->isGameCompleted);
    EXPECT_TRUE(gsc->IsInvoking("GameComplete"));
    // 1.9 s and then 2.1 s lie on either side of the two-second delay.
    run(1.9f);
    EXPECT_TRUE(gsc->IsInvoking("GameComplete"));
    run(0.2f);
    EXPECT_FALSE(gsc->IsInvoking("GameComplete"));
    EXPECT_FALSE(gsc->IsInvoking("PlayPlayerSound"));
    // The winning sequence ends in the menu, which takes the flags of a won level: level
    // selection with the complete panel.
    run(17.f);
    GameController* gc = GameController::Instance();
    EXPECT_FALSE(gc->IsLevelFail);
    // The battle has given way to the menu, so its screens are looked up afresh and the fixture's
    // battle pointers are no longer used.
    auto* screens = eng::FindObjectOfType<UIScreensHandler>();
    ASSERT_NE(screens, nullptr);
    EXPECT_EQ(screens->screenId, screen::Levels);
    EXPECT_TRUE(screens->LevelUp && screens->LevelUp->activeSelf());
}

// Two bases of 100 make 200; 60 damage leaves 140, and the repair brings back 200. The undamaged
// base must not start a fill.
TEST_F(Battle, MediPackRepairsOnlyTheDamagedBase) {
    buildFiveAndATank({100.f, 100.f});
    startRunning();
    bases[1]->DamageBase(60.f, false);
    ASSERT_FLOAT_EQ(gsc->PlayerHealth_, 140.f);
    gsc->RefillHealth();
    EXPECT_FALSE(bases[0]->IsStartFill);
    EXPECT_TRUE(bases[1]->IsStartFill);
    EXPECT_FLOAT_EQ(bases[1]->health, 100.f);
    EXPECT_FLOAT_EQ(gsc->PlayerHealth_, 200.f);
}

// Position 1 is the left one, so a hit from the left raises no warning there. The unknown side
// "up" must be harmless. Moving to the right, position -1, ends that side's blinking and leaves
// the centre's running.
TEST_F(Battle, HitSideWarningsBlinkOncePerPositionAndNotWhereThePlayerStands) {
    buildFiveAndATank();
    startRunning();
    gsc->ChangePlayerPos(1);
    gsc->StartBlinkingPlayer("left");
    EXPECT_FALSE(gsc->isLeftBlinking);
    gsc->StartBlinkingPlayer("center");
    gsc->StartBlinkingPlayer("right");
    gsc->StartBlinkingPlayer("up");
    EXPECT_TRUE(gsc->isCenterBlinking);
    EXPECT_TRUE(gsc->isRightBlinking);
    gsc->ChangePlayerPos(-1);
    EXPECT_FALSE(gsc->isRightBlinking);
    EXPECT_TRUE(gsc->isCenterBlinking);
}

TEST_F(Battle, FiringPositionsMoveThePlayerAndSetAimAndYawLimits) {
    buildFiveAndATank();
    // build() makes no aim object, so the test adds one and hands it to the controller before the
    // first move.
    auto* aim = eng::GameObject::Create("Aim")->AddComponent<MouseLookingMachineTovik>();
    gsc->WeaponController_ = aim;
    struct Case {
        int pos;
        glm::vec3 at;
        float yaw, lo, hi;
    };
    // Each yaw is the middle of its limits, 60 degrees either way: 90 gives 30 to 150, and -57
    // gives -117 to 3. The centre comes last, so its values show a return from elsewhere and not
    // just the starting state.
    for (const Case& c :
         {Case{1, {-40, 7, 30}, 90.f, 30.f, 150.f}, Case{-1, {40, 7, 20}, -57.f, -117.f, 3.f},
          Case{0, {0, 0, 0}, 0.f, -60.f, 60.f}}) {
        gsc->ChangePlayerPos(c.pos);
        EXPECT_EQ(gsc->CurrentPlayerPos, c.pos);
        EXPECT_EQ(gsc->CurrentPlayer->transform()->position(), c.at) << c.pos;
        EXPECT_FLOAT_EQ(aim->rotationX, c.yaw);
        EXPECT_FLOAT_EQ(aim->rotationY, 0.f);
        EXPECT_FLOAT_EQ(aim->minimumX, c.lo);
        EXPECT_FLOAT_EQ(aim->maximumX, c.hi);
    }
}

TEST_F(Battle, AfterAContinueOneMoreLostBaseLosesAgain) {
    buildFiveAndATank({100.f, 100.f});
    startRunning();
    // 120 is more than the base's 100, so it falls, but the second base keeps the level going.
    bases[0]->DamageBase(120.f, false);
    EXPECT_FALSE(gsc->isGameOver);
    EXPECT_EQ(warnings.back(), (std::pair<bool, int>{true, 5}));  // the first base's loss is told
    bases[1]->DamageBase(120.f, false);
    EXPECT_TRUE(gsc->isGameOver);
    // Long enough for the continue offer to open, about 5.5 s after the loss, and short enough
    // that it has not lapsed into the menu.
    run(10.f);
    gsc->PlayerContinueTheGame();
    EXPECT_FALSE(gsc->isGameOver);
    EXPECT_FALSE(gsc->IsInvoking("EndContinue"));
    // Continuing rebuilds the fallen bases too: full health, and the tag that marks them as
    // standing.
    EXPECT_FLOAT_EQ(bases[0]->health, 100.f);
    EXPECT_EQ(bases[0]->gameObject()->tag, "Player");
    EXPECT_FLOAT_EQ(gsc->PlayerHealth_, 200.f);
    run(1.f);
    EXPECT_NEAR(gsc->remainingTime, 99.f, 0.1f);  // the whole time again
    // The same hit left the level running before the continue; now it ends it, although the other
    // base stands at full health.
    bases[0]->DamageBase(120.f, false);
    EXPECT_TRUE(gsc->isGameOver);
}

TEST_F(Battle, TimeRunningOutLosesAndNobodyAnsweringTheOfferReturnsToTheMenu) {
    build([](LevelOrganiser& l) {
        l.totalEnemies = 3;
        l.enemiesInFirstWave = 0;
        l.levelTime = 2.f;
    });
    startRunning();
    // startRunning() has already used 0.4 s of the 2 s, so this step ends just past the limit, at
    // about 2.02 s.
    run(1.62f);
    EXPECT_TRUE(gsc->isGameOver);
    EXPECT_TRUE(gsc->IsInvoking("GameOver1"));
    run(0.2f);
    EXPECT_FALSE(gsc->IsInvoking("showTime"));
    // With the 0.2 s above, 6.2 s have passed since the loss, beyond the 5.5 s at which the offer
    // opens. EndContinue is then pending, and it leads to the menu if nobody answers.
    run(6.f);  // failed pop-up after 2 s, the offer 3.5 s later
    EXPECT_TRUE(gsc->IsInvoking("EndContinue"));
    run(5.2f);
    GameController* gc = GameController::Instance();
    // The opposite outcome to the won level: the fail flag is set, and level selection opens with
    // the fail panel.
    EXPECT_FALSE(gc->IsLevelUp);
    EXPECT_TRUE(gc->IsLevelFail);
    auto* screens = eng::FindObjectOfType<UIScreensHandler>();
    ASSERT_NE(screens, nullptr);
    EXPECT_EQ(screens->screenId, screen::Levels);
    EXPECT_TRUE(screens->LevelFail && screens->LevelFail->activeSelf());
}
