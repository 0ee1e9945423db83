// The menu's rewards through the game binary from a fresh data folder, on the script's clock:
// the wheel spun for free, again a day later and then bought; the free cash collected twice
// 30 minutes apart and refused in between; the login calendar over seven starts and the wrap
// to the first day.
#include <gtest/gtest.h>

#include <string>

#include "support/RunGame.h"

using game_test::GameRun;
using game_test::runGame;

namespace {

struct RewardsScript : ::testing::Test {
    game_test::DataDir data{"rewards_script"};
    GameRun game(std::vector<std::string> args) { return runGame(game_test::withData(data, args)); }
    GameRun play(const std::string& text, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--script", data.write("r.script", text)};
        args.insert(args.end(), extra.begin(), extra.end());
        return game(args);
    }
    std::string pref(const std::string& key) {
        std::string out = game({"prefs", "get", key}).out;
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
};

}  // namespace

// The seed fixes the draws: two toolkits, two missiles, then 150 coins for the bought spin.
TEST_F(RewardsScript, TheWheelSpinsFreeThenADayLaterThenForFiveHundredCoins) {
    GameRun r = play(R"(clock.set 2027-03-10T12:00:00
until 6 expect.scene MainMenu
wait 1.5
tap BonusClose
tap DailySpinButton
expect.text Remaining Spins  1
tap SpinPlay
wait 45
tap RewardOk
tap ClaimOk
expect.prefs TotalSpins 0
expect.hidden SpinPlay
expect.visible BuySpinButton
clock.advance 86000
wait 0.1
expect.hidden SpinPlay
clock.advance 400
wait 0.1
expect.visible FreeSpinBadge
tap SpinPlay
wait 45
tap RewardOk
tap ClaimOk
expect.prefs DailyLoginDay 2
expect.hidden SpinPlay
prefs.set TotalCoins int 120
tap BuySpinButton
tap AskYes
expect.visible NoCoinsPanel
expect.prefs TotalCoins 120
tap NoCoinsClose
prefs.set TotalCoins int 700
tap BuySpinButton
tap AskYes
expect.prefs TotalCoins 350
wait 45
tap RewardOk
tap ClaimOk
tap SpinClose
expect.text 350
)",
                     {"--seed", "4"});
    EXPECT_EQ(r.code, 0) << r.all();
    EXPECT_EQ(pref("MissilesCount"), "2");
}

TEST_F(RewardsScript, FreeCashIsCollectedTwiceThirtyMinutesApartAndRefusedInBetween) {
    GameRun r = play(R"(clock.set 2027-03-10T12:00:00
until 6 expect.scene MainMenu
wait 1.5
tap BonusClose
tap FreeCashButton
expect.text Collect!\n100 Cash
tap CollectButton
expect.prefs TotalCoins 100
expect.text 100
tap NoTimerOk
tap MainClose
clock.advance 1790
tap FreeCashButton
tap CollectButton
expect.visible TimerRewardPanel_timer_running
expect.prefs TotalCoins 100
tap RunningOk
tap MainClose
clock.advance 10
tap FreeCashButton
expect.text Collect!\n100 Cash
tap CollectButton
expect.prefs TotalCoins 200
)");
    EXPECT_EQ(r.code, 0) << r.all();
}

// Each start of the game is a new process on a later day; a start within the day offers
// nothing.
TEST_F(RewardsScript, TheLoginBonusOverSevenDaysWrapsToTheFirst) {
    const int amounts[7] = {100, 150, 200, 250, 300, 400, 500};
    int total = 0;
    for (int n = 0; n < 8; ++n) {
        SCOPED_TRACE("start " + std::to_string(n + 1));
        const int day = n % 7 + 1;
        total += amounts[day - 1];
        char when[32];
        std::snprintf(when, sizeof when, "2027-03-%02dT12:%02d:00", 10 + n, n * 5);
        GameRun r = play(std::string("clock.set ") + when + R"(
until 6 expect.scene MainMenu
wait 1.5
expect.visible DailyBonus
tap Day)" + std::to_string(day) +
                         R"(
expect.prefs TotalCoins )" +
                         std::to_string(total) +
                         R"(
expect.prefs CurrentGiftCollected )" +
                         std::to_string(day % 7) + "\n");
        ASSERT_EQ(r.code, 0) << r.all();
        if (n == 2) {
            std::snprintf(when, sizeof when, "2027-03-%02dT23:00:00", 10 + n);
            GameRun early =
                play(std::string("clock.set ") + when + "\nwait 1.5\nexpect.hidden DailyBonus\n");
            ASSERT_EQ(early.code, 0) << early.all();
        }
    }
}
