// The autoplay bot plays a whole battle through the HUD and the aim, headless, and with a seed
// its run repeats exactly.
#include <gtest/gtest.h>

#include <cstdlib>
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

// Started in the menu, the bot plays the campaign through the menus: each battle booked on its
// end panel, the coins paid, the next level opened and played, and the run ends at the limit.
TEST(AutoplayTest, FromAFreshInstallTheCampaignPlaysLevelAfterLevelThroughTheMenus) {
    game_test::DataDir data("bot_campaign");
    game_test::GameRun r = game_test::runGame(game_test::withData(
        data, {"--headless", "--summary", "--autoplay", "--battles", "2", "--seed", "3"}));
    ASSERT_EQ(r.code, 0) << r.all();
    nlohmann::json j = r.summary();
    ASSERT_TRUE(j.is_object()) << r.out;
    ASSERT_EQ(j["battles"].size(), 2u) << j.dump();
    const nlohmann::json& first = j["battles"][0];
    const nlohmann::json& second = j["battles"][1];
    EXPECT_EQ(first["mission"], 1);
    EXPECT_EQ(first["level"], 1);
    EXPECT_EQ(first["result"], "won");
    // A fresh install has no coins: what the bot brings to its first battle are the free
    // rewards it took first (the login bonus, the free cash, the free spin).
    EXPECT_GE(first["coins_before"].get<int>(), 200);
    EXPECT_GT(first["coins_after"].get<int>(), 0) << "the complete panel pays";
    EXPECT_EQ(second["mission"], 1);
    EXPECT_EQ(second["level"], 2) << "the next level is the one played";
    EXPECT_LE(second["coins_before"].get<int>(), first["coins_after"].get<int>());
    EXPECT_EQ(j["campaign"]["end"], "played 2 battles");
    if (second["result"] == "won") EXPECT_EQ(j["campaign"]["unlockedMissions"], "1_3");
    // What it has today stays: the last battle's fields.
    EXPECT_EQ(j["level"], 2);
    EXPECT_EQ(j["scene"], "MainMenu");
    game_test::GameRun stored =
        game_test::runGame(game_test::withData(data, {"prefs", "get", "unlockedMissions"}));
    EXPECT_EQ(stored.out, j["campaign"]["unlockedMissions"].get<std::string>() + "\n");
}

// How a campaign ends when the stored progress leaves nothing to play or points where the
// menu cannot go: with its reason, exit 0 when done and 1 when it cannot go on.
TEST(AutoplayTest, ACampaignEndsWithItsReasonWhenItCannotGoOn) {
    struct Case {
        const char* progress;  // stored before the run
        bool upgraded;         // both guns at their top damage level
        const char* battles;   // --battles
        int code;
        const char* reason;  // in the summary's campaign end and the log
    };
    const Case cases[] = {
        // The last level won and nothing opened: the campaign is over.
        {"2_15", true, "3", 0, "every level is won"},
        // A mission the map does not have: no button to tap, so it is stuck on the map.
        {"3_1", false, "3", 1,
         "stuck on MainMenu screen 1 (mission selection) for 30 s: no button 3 to tap"},
        // A level past the mission's last: the last one is played, and its win opens nothing.
        {"1_20", true, "6", 1, "won mission 1 level 15 but the stored progress stays at 1_20"},
        {"1_1", false, "0", 0, "played 0 battles"},
    };
    for (const Case& c : cases) {
        game_test::DataDir data("bot_end");
        auto set = [&](const char* key, const char* type, const char* value) {
            ASSERT_EQ(
                game_test::runGame(game_test::withData(data, {"prefs", "set", key, type, value}))
                    .code,
                0);
        };
        set("unlockedMissions", "string", c.progress);
        if (c.upgraded) {
            set("Guns_0_Damage", "int", "3");
            set("Guns_1_Damage", "int", "3");
        }
        game_test::GameRun r =
            game_test::runGame(game_test::withData(data, {"--headless", "--summary", "--autoplay",
                                                          "--seed", "1", "--battles", c.battles}));
        EXPECT_FALSE(r.timedOut) << c.progress;
        EXPECT_EQ(r.code, c.code) << c.progress << "\n" << r.err;
        nlohmann::json j = r.summary();
        ASSERT_TRUE(j.is_object()) << c.progress << "\n" << r.all();
        EXPECT_EQ(j["campaign"]["end"], std::string(c.reason)) << c.progress;
        if (c.code != 0) EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
}

// No battles asked for: the campaign takes the free rewards the menu offers and ends, with
// nothing played.
TEST(AutoplayTest, ZeroBattlesOnlyCollectsTheFreeRewards) {
    game_test::DataDir data("bot_zero");
    game_test::GameRun r = game_test::runGame(
        game_test::withData(data, {"--headless", "--summary", "--autoplay", "--battles", "0"}));
    EXPECT_EQ(r.code, 0) << r.all();
    nlohmann::json j = r.summary();
    EXPECT_EQ(j["campaign"]["end"], "played 0 battles");
    EXPECT_EQ(j["battles"].size(), 0u);
    // The wheel alone turns for up to half a minute, and on a busy machine the menu's waits for
    // sounds made in the background add a little; a battle would take minutes.
    EXPECT_LT(j["game_time"].get<double>(), 120.0);
    auto pref = [&](const char* key) {
        std::string out = game_test::runGame(game_test::withData(data, {"prefs", "get", key})).out;
        return out.empty() ? std::string() : out.substr(0, out.size() - 1);
    };
    EXPECT_EQ(pref("CurrentGiftCollected"), "1") << "the login bonus's first day";
    EXPECT_EQ(pref("SpinAvailable"), "true") << "the free spin";
    EXPECT_GT(std::atof(pref("RewardTimer").c_str()), 1700.0) << "the free cash";
    EXPECT_GE(j["campaign"]["coins"].get<int>(), 200);
}

// Asked for battles while started in one, the bot fights it and then goes on through the menus
// to the furthest unlocked level (a won level short of it opens nothing and is no fault).
TEST(AutoplayTest, StartedInABattleWithBattlesTheCampaignGoesOnFromIt) {
    game_test::DataDir data("bot_scene_campaign");
    game_test::GameRun r = game_test::runGame(game_test::withData(
        data, {"--headless", "--summary", "--autoplay", "--battles", "2", "--scene", "Drenmoor",
               "--mission", "1", "--level", "3", "--seed", "2"}));
    ASSERT_EQ(r.code, 0) << r.all();
    nlohmann::json j = r.summary();
    ASSERT_EQ(j["battles"].size(), 2u) << j.dump();
    EXPECT_EQ(j["battles"][0]["level"], 3);
    EXPECT_EQ(j["battles"][1]["level"], 1) << "then the furthest unlocked level";
    EXPECT_EQ(j["campaign"]["end"], "played 2 battles");
}

// With coins to spare and a supply out of stock the campaign buys its cheapest pack in the
// menu's store before the battle, through the store's own screens: once, at the store's price,
// and only while the balance keeps its reserve for the weapon upgrades.
TEST(AutoplayTest, TheCampaignBuysASupplyPackInTheStoreWhenOutOfStock) {
    struct Run {
        std::string log;
        std::string missiles;  // the stock stored after the run
        // The coins on screen when the bot tapped the button (-1 when it never did).
        int coinsAt(const std::string& button) const {
            const size_t at = log.find("campaign: tap " + button + " ");
            if (at == std::string::npos) return -1;
            const size_t c = log.find(" coins ", at);
            return c == std::string::npos ? -1 : std::atoi(log.c_str() + c + 7);
        }
    };
    auto run = [](const char* coins) {
        game_test::DataDir data("bot_store");
        auto cmd = [&](std::vector<std::string> args) {
            return game_test::runGame(game_test::withData(data, args));
        };
        EXPECT_EQ(cmd({"prefs", "set", "TotalCoins", "int", coins}).code, 0);
        game_test::GameRun r =
            cmd({"--headless", "--autoplay", "--battles", "1", "--seed", "3", "--verbose"});
        EXPECT_EQ(r.code, 0) << r.all();
        return Run{r.all(), cmd({"prefs", "get", "MissilesCount"}).out};
    };
    const Run rich = run("1000");
    // A first start brings medi packs but no missiles: the missiles are bought, 100 for one.
    const int before = rich.coinsAt("StoreInApp");
    ASSERT_GE(before, 1000) << rich.log;
    EXPECT_GE(rich.coinsAt("BuyMissile0"), before) << rich.log;
    EXPECT_EQ(rich.coinsAt("StoreBack"), before - 100) << rich.log;
    EXPECT_EQ(rich.missiles, "1\n");
    // One purchase per visit: the air strikes wait for the next one.
    EXPECT_EQ(rich.log.find("tap BuyAirStrike0"), std::string::npos) << rich.log;
    EXPECT_EQ(rich.log.find("tap StoreInApp", rich.log.find("tap StoreInApp") + 1),
              std::string::npos);
    // The free rewards alone would leave less than the reserve after a pack: nothing bought.
    const Run poor = run("0");
    EXPECT_EQ(poor.coinsAt("StoreInApp"), -1) << poor.log;
    EXPECT_EQ(poor.missiles, "");
}
