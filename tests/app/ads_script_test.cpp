// Adverts in play through the game binary, with the networks of data/ads.json started by the
// script ("ads on") and made to behave as each case needs: the continue offer's video, the
// free-cash video, the interstitials at the exit screen and after a level, a network that never
// fills handing over to the next, networks that fail every load, and the bot taking a video to
// go on with a lost battle.
#include <gtest/gtest.h>

#include <string>

#include "app/GameSession.h"
#include "platform/automation/Script.h"
#include "support/RunGame.h"

using game_test::GameRun;
using game_test::runGame;

namespace {

struct AdsScript : ::testing::Test {
    game_test::DataDir data{"ads_script"};
    GameRun game(std::vector<std::string> args) { return runGame(game_test::withData(data, args)); }
    // The menu from a first start, with the login calendar of that start closed.
    GameRun menu(const std::string& setup, const std::string& body) {
        const std::string s = setup + R"(
until 10 expect.scene MainMenu
until 5 expect.visible DailyBonus
tap BonusClose
)" + body;
        return game({"--headless", "--seed", "5", "--script", data.write("ads.script", s)});
    }
    // Mission 1 level 1 started directly, its tutorial already done.
    GameRun battle(const std::string& body) {
        EXPECT_EQ(game({"prefs", "set", "tutorialCompleted", "int", "1"}).code, 0);
        return game({"--headless", "--seed", "5", "--scene", "Drenmoor", "--mission", "1",
                     "--level", "1", "--script", data.write("battle.script", body)});
    }
};

// Loads that always fill, so a case does not hang on a draw of the shipped fail chances.
const char* const kSure = R"(ads on
ads NetworkA failChance 0
ads NetworkB failChance 0
ads NetworkC failChance 0
)";

// Nobody defends the bases until the continue offer comes.
const char* const kLoseUntilOffer = R"(until 30 expect.text MISSION BRIEFING
tap StartButton
until 900 expect.visible ContinuePanel
)";

}  // namespace

TEST_F(AdsScript, WithoutAdsOnAScriptShowsNoAdvert) {
    GameRun r = menu("", R"(wait 6
key Escape
expect.screen 4
frames 2
expect.hidden AdvertPanel
expect.ads.shown interstitial 0
)");
    EXPECT_EQ(r.code, 0) << r.all();
}

// The video plays over the stopped battle, pays once, and the battle goes on once; lost again,
// the offer runs out, nothing more is paid, and the failed panel brings an interstitial.
TEST_F(AdsScript, TheContinueVideoLetsTheBattleGoOnOnceThenTheFailedLevelShowsAnInterstitial) {
    GameRun r = battle(std::string(kSure) + kLoseUntilOffer + R"(expect.ads.shown rewarded_video 0
tap WatchVideo
frames 2
expect.visible AdvertPanel
expect.timescale 0
expect.ads.shown rewarded_video 1 NetworkC
expect.ads.paid 0
until 30 expect.hidden AdvertPanel
expect.ads.paid 1
tap TapToContinue
frames 5
expect.hidden ContinuePanel
expect.battle running
until 900 expect.visible ContinuePanel
until 30 expect.scene MainMenu
until 10 expect.visible LevelFailedPanel
expect.battle lost
frames 2
expect.ads.paid 1
expect.ads.shown rewarded_video 1
expect.ads.shown interstitial 1 NetworkC
expect.visible AdvertPanel
)");
    EXPECT_EQ(r.code, 0) << r.all();
}

TEST_F(AdsScript, TheFreeCashVideoPaysOnce) {
    GameRun r = menu(kSure, R"(wait 3
tap FreeCashButton
tap VideoButton
expect.visible VideoCashPanel
tap WatchVideoButton
frames 2
expect.visible AdvertPanel
expect.ads.shown rewarded_video 1 NetworkC
expect.ads.paid 0
until 30 expect.hidden AdvertPanel
expect.ads.paid 1
expect.prefs TotalCoins 100
expect.text Congratulations\n You have got 100 Cash.
wait 5
expect.ads.paid 1
expect.prefs TotalCoins 100
)");
    EXPECT_EQ(r.code, 0) << r.all();
}

// The exit screen asks NetworkA first.
TEST_F(AdsScript, TheExitScreenShowsNetworkAsInterstitial) {
    GameRun r = menu(kSure, R"(wait 5
key Escape
expect.screen 4
frames 2
expect.visible AdvertPanel
expect.ads.shown interstitial 1 NetworkA
expect.ads.shown interstitial 1
until 10 expect.hidden AdvertPanel
tap Cancel
expect.screen 0
)");
    EXPECT_EQ(r.code, 0) << r.all();
}

// NetworkA never fills: the exit screen's interstitial comes from NetworkB, the next of its
// list; NetworkC never fills: the main menu's video is NetworkB's, and it pays.
TEST_F(AdsScript, ANetworkThatNeverFillsHandsOverToTheNext) {
    GameRun r = menu(std::string(kSure) + "ads NetworkA fills false\nads NetworkC fills false\n",
                     R"(wait 6
key Escape
frames 2
expect.ads.shown interstitial 1 NetworkB
expect.ads.shown interstitial 1
until 10 expect.hidden AdvertPanel
tap Cancel
tap FreeCoinsButton
tap PositiveButton
frames 2
expect.visible AdvertPanel
expect.ads.shown rewarded_video 1 NetworkB
expect.ads.shown rewarded_video 0 NetworkC
until 30 expect.hidden AdvertPanel
expect.screen 7
expect.ads.paid 1
expect.prefs TotalCoins 50
)");
    EXPECT_EQ(r.code, 0) << r.all();
}

// Nothing ever loads: no advert covers the menu, each video button answers with its panel and
// every panel closes.
TEST_F(AdsScript, NetworksThatFailEveryLoadLeaveTheNoVideoPanelsAndAUsableMenu) {
    GameRun r = menu(R"(ads on
ads NetworkA failChance 1
ads NetworkB failChance 1
ads NetworkC failChance 1
)",
                     R"(wait 8
key Escape
frames 2
expect.hidden AdvertPanel
tap Cancel
tap FreeCoinsButton
tap PositiveButton
frames 2
expect.visible VideoUnAvailable
expect.hidden AdvertPanel
tap UnavailableOk
expect.hidden VideoUnAvailable
# the question under the notice stays until it is answered
tap NegativeButton
expect.hidden PositiveButton
expect.screen 0
tap FreeCashButton
tap VideoButton
tap WatchVideoButton
frames 2
expect.hidden AdvertPanel
expect.visible VideoCashPanel
tap VideoCashClose
expect.hidden VideoCashPanel
expect.ads.shown interstitial 0
expect.ads.shown rewarded_video 0
expect.ads.paid 0
tap MainClose
tap Play
expect.screen 1
)");
    EXPECT_EQ(r.code, 0) << r.all();
}

// The bot takes over a lost battle at its offer: it watches the video, goes on, wins, and the
// complete panel brings an interstitial.
TEST_F(AdsScript, TheBotTakesTheContinueVideoAndTheBattleGoesOn) {
    GameRun r = battle(std::string(kSure) + kLoseUntilOffer + R"(autoplay on
until 10 expect.ads.shown rewarded_video 1
until 30 expect.battle running
expect.ads.paid 1
until 900 expect.visible LevelCompletePanel
expect.battle won
frames 2
expect.ads.shown interstitial 1 NetworkC
)");
    EXPECT_EQ(r.code, 0) << r.all();
}

TEST(AdsScriptCheck, BadAdsLinesAreRefusedBeforeTheScriptRuns) {
    dm::registerEverythingOnce();
    struct Case {
        const char* line;
        const char* fault;  // "" for a sound line
    };
    for (const Case& c : {
             Case{"ads on", ""},
             Case{"ads NetworkB readySeconds 0.5", ""},
             Case{"expect.ads.shown banner 0 NetworkC", ""},
             Case{"ads off", "ads takes on"},
             Case{"ads NetworkD fills false", "ads takes NetworkA, NetworkB or NetworkC"},
             Case{"ads NetworkC fills maybe", "neither true, false nor a number"},
             Case{"ads NetworkC fills 1", "fills"},
             Case{"ads NetworkC failChance 2", "failChance"},
             Case{"ads NetworkC videoSeconds 0", "videoSeconds"},
             Case{"ads NetworkC colour 1", "no network value named \"colour\""},
             Case{"expect.ads.shown popup 1", "interstitial, rewarded_video or banner"},
             Case{"expect.ads.shown banner 1 NetworkD", "NetworkA, NetworkB or NetworkC"},
             Case{"expect.ads.paid -1", "not a whole number"},
         }) {
        SCOPED_TRACE(c.line);
        eng::ScriptRunner r;
        std::vector<std::string> errors;
        const bool ok = r.loadText(c.line, "s", &errors);
        if (std::string(c.fault).empty()) {
            EXPECT_TRUE(ok) << errors.front();
        } else {
            ASSERT_FALSE(ok);
            EXPECT_EQ(errors.front().rfind("s:1: ", 0), 0u) << errors.front();
            EXPECT_NE(errors.front().find(c.fault), std::string::npos) << errors.front();
        }
    }
}
