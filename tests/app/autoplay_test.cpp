// The autoplay bot plays a whole battle through the HUD and the aim, headless, and with a seed
// its run repeats exactly.
#include <gtest/gtest.h>

#include <string>

#include "app/GameSession.h"
#include "battle/LevelFile.h"
#include "battle/TestLevelFile.h"
#include "platform/os/Application.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "support/RunGame.h"

namespace {

// Plays with a fresh data folder and returns the summary line.
nlohmann::json playLevel(const std::vector<std::string>& args, int* code) {
    game_test::DataDir data("bot");
    std::vector<std::string> all = {"--headless", "--summary"};
    all.insert(all.end(), args.begin(), args.end());
    game_test::GameRun r = game_test::runGame(game_test::withData(data, all));
    *code = r.code;
    return r.summary();
}

}  // namespace

TEST(AutoplayTest, TheBotWinsTheFirstLevelAndTheGameQuitsInTheMenu) {
    int code = -1;
    const std::vector<std::string> args = {"--scene", "Drenmoor",   "--mission", "1", "--level",
                                           "1",       "--autoplay", "--seed",    "7"};
    nlohmann::json a = playLevel(args, &code);
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(a.is_object());
    EXPECT_EQ(a["result"], "won");
    EXPECT_EQ(a["scene"], "MainMenu") << "quits once the menu is back";
    EXPECT_EQ(a["kills"], a["targets"]);
    EXPECT_GT(a["health"].get<double>(), 0.0);

    // The same seed plays the same battle.
    nlohmann::json b = playLevel(args, &code);
    EXPECT_EQ(a["frames"], b["frames"]);
    EXPECT_EQ(a["health"], b["health"]);
    EXPECT_EQ(a["mission"], 1);
    EXPECT_EQ(a["level"], 1);
}

// A level the battle refuses (a fault in the file) is a failed run, not a quiet exit 0.
TEST(AutoplayTest, ARefusedLevelEndsTheRunAsAFailure) {
    eng::Prefs::use(eng::makeMemoryPrefsStore());
    eng::Application::resetQuit();
    battle_test::TempDir dir;
    nlohmann::json doc = battle_test::goodFile();
    doc["missions"][0]["levels"][0]["NumberOfBase"] = 0;
    dm::SessionOptions opts;
    opts.levelFile = dir.write("levels.json", doc.dump());
    opts.scene = "Drenmoor";
    opts.autoplay = true;
    dm::GameSession session(opts);
    ASSERT_TRUE(session.start(nullptr));
    int frames = 0;
    while (frames < 1200 && session.step()) ++frames;
    EXPECT_LT(frames, 1200) << "the bot ends the run once the menu is back";
    EXPECT_EQ(session.world().activeSceneName(), "MainMenu");
    EXPECT_EQ(session.exitCode(), 1);
}

// Started in the menu, the bot has no way into a battle yet: the run ends as a failure with
// its reason instead of waiting in the menu for good.
TEST(AutoplayTest, StartedInTheMenuTheBotEndsTheRunWithItsReason) {
    game_test::DataDir data("bot_menu");
    game_test::GameRun r = game_test::runGame(
        game_test::withData(data, {"--headless", "--autoplay", "--mission", "1", "--level", "1"}));
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no battle to play from the menu"), std::string::npos) << r.all();
}
