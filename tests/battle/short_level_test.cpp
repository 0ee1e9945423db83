// A battle always ends: a level whose time runs out while the first battle's tutorial is
// still handing out its cards (a fresh profile) is lost and the game goes back to the menu,
// instead of a card stopping the clock after the defeat and holding the battle for good.
#include <gtest/gtest.h>

#include "TestLevelFile.h"
#include "app/GameSession.h"
#include "battle/BattleRecord.h"
#include "platform/os/Application.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"

using namespace dm;

class ShortLevel : public ::testing::TestWithParam<double> {};

TEST_P(ShortLevel, IsLostOnTimeOnAFreshProfileAndTheMenuReturns) {
    eng::Prefs::use(eng::makeMemoryPrefsStore());  // no tutorial done yet
    eng::Application::resetQuit();
    battle_test::TempDir dir;
    nlohmann::json doc = battle_test::goodFile();
    doc["missions"][0]["levels"][0]["levelTime"] = GetParam();
    SessionOptions opts;
    opts.levelFile = dir.write("levels.json", doc.dump());
    opts.scene = "Drenmoor";
    opts.autoplay = true;  // answers the tutorial's cards as a player would
    // A script run has no adverts: with a video the bot would take the continue offer, and
    // the clock of the battle would start again.
    opts.scriptText = "until 90 expect.scene MainMenu\n";
    GameSession session(opts);
    ASSERT_TRUE(session.start(nullptr));
    const int limit = 60 * 90;  // the set-up, the time, the defeat and the unanswered offer
    int frames = 0;
    while (frames < limit && session.step()) ++frames;
    EXPECT_LT(frames, limit) << "the battle never ended";
    EXPECT_EQ(session.world().activeSceneName(), "MainMenu");
    EXPECT_EQ(BattleRecord::last().result, "lost");
}

// The cards come at 1.5, 2.5, 3.5, 4.5 and 6.5 s of play: times before, between and after.
INSTANTIATE_TEST_SUITE_P(Times, ShortLevel, ::testing::Values(1.0, 3.0, 5.0, 6.45, 8.0),
                         [](const auto& info) {
                             return "s" + std::to_string(int(info.param * 100));
                         });
