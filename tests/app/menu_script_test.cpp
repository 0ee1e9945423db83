// The menu from a fresh data folder, through taps and the back key alone: every screen the
// main menu reaches opens and comes back, and the settings it changes are stored.
#include <gtest/gtest.h>

#include <string>

#include "support/RunGame.h"

using game_test::GameRun;
using game_test::runGame;

namespace {

struct MenuScript : ::testing::Test {
    game_test::DataDir data{"menu_script"};
    GameRun game(std::vector<std::string> args) { return runGame(game_test::withData(data, args)); }
    std::string script(const std::string& text) { return data.write("menu.script", text); }
};

}  // namespace

TEST_F(MenuScript, TapsThroughEveryMainMenuScreenAndBack) {
    std::string s = script(R"(until 6 expect.scene MainMenu
wait 0.5
expect.screen 0
expect.text Main Menu
expect.clip menu_music
# the login calendar of a first start opens after a second
wait 0.8
tap BonusClose
tap Play
expect.screen 1
expect.text Mission
key Escape
expect.screen 0
tap Settings
expect.screen 3
expect.text ON
tap MusicButton
expect.text OFF
expect.prefs music 1
tap MusicButton
expect.prefs music 0
expect.clip menu_music
tap Back
expect.screen 0
tap StoreInApp
expect.screen 6
expect.text Store
tap StoreBack
expect.screen 0
tap newWeaponStore
expect.screen 11
key Escape
expect.screen 0
tap HelpButton
expect.screen 9
key Escape
expect.screen 9
tap CloseButton
expect.screen 0
tap CreditsButton
expect.screen 8
tap CloseButton
tap AboutButton
expect.screen 10
tap ShareButton
expect.text Link copied to the clipboard
tap PrivacyButton
expect.text Privacy Policy
tap NegativeButton
expect.hidden PositiveButton
tap BackButton
expect.screen 0
tap RecordsButton
expect.screen 12
expect.text Furthest stage: mission 1, level 1
key Escape
expect.screen 0
tap RateButton
expect.text Rate Us
tap NegativeButton
tap FreeCoinsButton
expect.text Watch Ad
tap PositiveButton
expect.visible VideoUnAvailable
tap UnavailableOk
# the offer stays up behind the notice until it is declined
tap NegativeButton
key Escape
expect.screen 4
expect.text LEAVE DRENMOOR?
tap Cancel
expect.screen 0
tap Exit
expect.screen 4
tap YesButton
expect.scene NeverReached
)");
    GameRun r = game({"--headless", "--script", s});
    EXPECT_EQ(r.code, 0) << r.all();
    EXPECT_EQ(r.all().find("NeverReached"), std::string::npos) << "yes quits: " << r.all();
    EXPECT_EQ(game({"prefs", "get", "sound"}).out, "0\n");
}

// From a fresh data folder: the first mission's first level only, a locked press that changes
// nothing, and Start on to the weapon screen whose back key returns to the levels.
TEST_F(MenuScript, TapsFromTheMapToALevelAndOnToTheWeapons) {
    std::string s = script(R"(until 6 expect.scene MainMenu
wait 0.5
tap Play
expect.screen 1
tap 2
expect.screen 1
tap 1
expect.screen 2
expect.text Levels
expect.text REWARD
tap 2
expect.screen 2
tap StartButton
expect.screen 11
key Escape
expect.screen 2
tap CloseButton
expect.screen 1
)");
    GameRun r = game({"--headless", "--script", s});
    EXPECT_EQ(r.code, 0) << r.all();
}

// From a fresh data folder through taps alone: the first level played to a win (the bot
// fights it), the complete panel pays, and once it closes level 2 is open and selected.
TEST_F(MenuScript, AWonFirstLevelPaysAndOpensAndSelectsTheNext) {
    std::string s = script(R"(until 6 expect.scene MainMenu
wait 0.5
expect.prefs TotalCoins absent
tap Play
expect.screen 1
tap 1
expect.screen 2
tap 1
expect.visible 1/Highlight
expect.visible 2/Lock
tap StartButton
expect.screen 11
tap Play
expect.screen.shown 5
until 10 expect.scene Drenmoor
autoplay on
until 600 expect.scene MainMenu
autoplay off
expect.battle won
expect.screen 2
expect.visible LevelCompletePanel
expect.prefs.above TotalCoins 0
expect.prefs unlockedMissions 1_2
wait 2
tap NextButton
expect.hidden LevelCompletePanel
expect.hidden 2/Lock
expect.visible 2/Highlight
expect.hidden 1/Highlight
expect.visible 3/Lock
)");
    GameRun r = game({"--headless", "--seed", "7", "--script", s});
    EXPECT_EQ(r.code, 0) << r.all();
}

// A battle nobody defends is lost: the failed panel over level selection, and replay goes
// through the loading screen into the same battle again.
TEST_F(MenuScript, ALostBattleShowsTheFailedPanelAndReplayLoadsItAgain) {
    std::string s = script(R"(until 6 expect.scene MainMenu
wait 0.5
tap Play
tap 1
tap StartButton
tap Play
until 10 expect.scene Drenmoor
until 30 expect.text MISSION BRIEFING
tap StartButton
# the first battle's tutorial cards, then nobody defends the bases
until 10 expect.visible TutorialStep1/TutorialButton
tap Step1
until 10 expect.visible TutorialStep2/TutorialButton
tap Step2
until 10 expect.visible TutorialStep3/TutorialButton
tap Step3
until 10 expect.visible TutorialStep4/TutorialButton
tap Step4
until 10 expect.visible TutorialStep5/TutorialButton
tap Step5
until 600 expect.scene MainMenu
expect.battle lost
expect.screen 2
expect.visible LevelFailedPanel
expect.prefs unlockedMissions 1_1
expect.screen.shown 5
tap ReplayButton
expect.screen.shown 5
until 10 expect.scene Drenmoor
expect.battle running
until 30 expect.text MISSION BRIEFING
)");
    GameRun r = game({"--headless", "--seed", "7", "--script", s});
    EXPECT_EQ(r.code, 0) << r.all();
}
