// A lost battle's continue offer through the real ad manager: the video plays over the
// paused battle, ends, and the battle goes on once; and the first scene hands over to the menu.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "battle/BaseDamageHandler.h"
#include "battle/GameSceneController.h"
#include "battle/LevelFile.h"
#include "battle/TestLevelFile.h"
#include "core/GameController.h"
#include "core/Names.h"
#include "platform/automation/Script.h"
#include "platform/automation/Summary.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"
#include "scenes/Scenes.h"

using namespace dm;
using namespace ads_test;
using eng::ads::AdScreen;

namespace {

// Takes a real battle to its loss and checks what the continue offer does, once with a network
// that fills and once with one that fails every load; the last test covers the start-up scene
// instead. The battle tests call lose() first, which sets gsc and ads and stops with ContinuePanel
// on screen; the start-up test leaves both null and uses the manager its scene makes. Game time
// moves only through frames() and script waits, so each check sees a known moment.
struct ContinueVideo : GameFixture {
    battle_test::TempDir dir;
    GameSceneController* gsc = nullptr;
    IntegrationManager* ads = nullptr;

    void lose(NetworkProfile c) {
        eng::Input::setScreenSize(1920, 1080);
        LevelFileReader::setDefaultPath(dir.write("levels.json", battle_test::goodFile().dump()));
        eng::Prefs::SetInt("tutorialCompleted", 1);
        createPersistentObjects();
        // NetworkA and NetworkB never fill here, so a video in these tests can come only from
        // NetworkC and its profile alone decides the case.
        ads = installManager(neverFills(), neverFills(), c);
        world->loadSceneNow("Drenmoor");
        frames(180);
        gsc = GameController::Instance()->gameSceneController.get();
        ASSERT_NE(gsc, nullptr);
        ASSERT_EQ(script("tap StartButton\nwait 0.5\n"), "");
        // Damage goes straight to the bases, so the loss is there at once, with no frames run
        // before the next check.
        for (const auto& b : gsc->Players) b->DamageBase(1000.f, false);
        ASSERT_TRUE(gsc->isGameOver);
        ASSERT_EQ(script("wait 5.6\nexpect.visible ContinuePanel\n"), "");
    }
};

}  // namespace

TEST_F(ContinueVideo, TheVideoPlaysOverThePausedBattleAndTheBattleGoesOnOnce) {
    lose(fills(0.5f));
    ASSERT_TRUE(ads->HasRewardedVideo());
    ASSERT_EQ(script("tap WatchVideo\n"), "");
    ASSERT_TRUE(AdScreen::get().showing());
    EXPECT_EQ(AdScreen::get().current().kind, eng::ads::AdKind::RewardedVideo);
    ASSERT_EQ(script("frames 2\nexpect.timescale 0\nexpect.visible AdvertPanel\n"), "");
    // The tap has to fail: a script that succeeds returns an empty string, in which "covered" is
    // not found.
    EXPECT_NE(script("tap TapToContinue\n").find("covered"), std::string::npos)
        << "the battle's panel answered through the advert";
    // The limit of 600 frames makes a video that never ends fail the next check instead of hanging
    // the test.
    for (int i = 0; i < 600 && AdScreen::get().showing(); ++i) frames(1);
    ASSERT_FALSE(AdScreen::get().showing()) << "the video never ended";
    // Checked before TapToContinue is tapped, so the payment belongs to the end of the video and
    // not to the tap.
    EXPECT_EQ(ads->rewardsPaid, 1);
    EXPECT_EQ(ads->videosShown(), 1);
    ASSERT_EQ(script("expect.visible TapToContinue\ntap TapToContinue\nframes 5\n"
                     "expect.hidden ContinuePanel\n"),
              "");
    EXPECT_FALSE(gsc->isGameOver);
    EXPECT_EQ(world->activeSceneName(), "Drenmoor");
    // These extra frames give a second payment time to show before the totals are read from the
    // run summary.
    frames(120);
    const nlohmann::json sum = eng::RunSummary::build(nlohmann::json::object());
    ASSERT_TRUE(sum.contains("ads")) << sum.dump();
    EXPECT_EQ(sum["ads"]["rewarded_video"], 1);
    EXPECT_EQ(sum["ads"]["rewards_paid"], 1);
    EXPECT_EQ(sum["ads"]["interstitial"], 0);
}

TEST_F(ContinueVideo, NetworksThatFailEveryLoadNeverLeaveAStuckScreen) {
    lose(failsEveryLoad());
    EXPECT_FALSE(ads->HasRewardedVideo());
    ASSERT_EQ(script("tap WatchVideo\nframes 3\n"), "");
    EXPECT_FALSE(AdScreen::get().showing());
    EXPECT_EQ(ads->rewardsPaid, 0);
    // The offer's answer is up and leads on.
    ASSERT_EQ(script("expect.visible ContinueResult\n"), "");
}

TEST_F(ContinueVideo, TheFirstSceneStartsTheManagerAndLoadsTheMenu) {
    world->loadSceneNow(scenes::Splash);
    frames(2);
    IntegrationManager* m = IntegrationManager::Instance();
    ASSERT_NE(m, nullptr);
    ASSERT_NE(m->config, nullptr) << "the shipped identifiers were refused";
    frames(60 * 6);
    EXPECT_EQ(world->activeSceneName(), "MainMenu");
    // The same address before and after the scene change shows that the manager was kept, not made
    // again.
    EXPECT_EQ(IntegrationManager::Instance(), m) << "the manager did not survive the load";
    EXPECT_TRUE(m->isInitialized->NetworkA && m->isInitialized->NetworkB &&
                m->isInitialized->NetworkCAds);
}
