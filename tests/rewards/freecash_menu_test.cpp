// The free-cash screen from the main menu: paid at once on the first visit, then once every
// 30 minutes (refused at 29:59, paid at 30:00, also while the screen stays open), the wait
// kept between visits, a clock set back or an unreadable save, and the video reward that is
// paid only in the rewarded-video call-back.
#include <gtest/gtest.h>

#include "RewardsMenuFixture.h"
#include "rewards/FreeCashPanel.h"
#include "rewards/RewardTime.h"

using namespace dm;
using eng::Prefs;

namespace {

struct FreeCashMenu : RewardsMenu {
    void openCash() {
        ASSERT_TRUE(tap("FreeCashButton"));
        frames(1);
        ASSERT_TRUE(shown("MainPanel"));
    }
    void closeCash() {
        ASSERT_TRUE(tap("MainClose"));
        frames(1);
        ASSERT_FALSE(shown("MainPanel"));
    }
    std::string timer() { return textOf("FreeCashTimeTxt"); }
};

}  // namespace

TEST_F(FreeCashMenu, PaysOnTheFirstVisitThenEveryThirtyMinutesToTheSecond) {
    open();
    openCash();
    EXPECT_EQ(timer(), "Collect!\n100 Cash");
    ASSERT_TRUE(tap("CollectButton"));
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(textOf("CoinsText"), "100");
    EXPECT_TRUE(shown("TimerRewardPanel_No_Timer"));
    frames(200);
    EXPECT_EQ(textOf("TimerRewardPanel_No_TimerTitle"),
              "Congratulations!\n You have earned 100 Cash\nCome back in: \n 30m 00s");
    ASSERT_TRUE(tap("NoTimerOk"));
    EXPECT_EQ(timer(), "Collect In:\n00h 30m 00s");
    ASSERT_TRUE(tap("CollectButton"));
    EXPECT_TRUE(shown("TimerRewardPanel_timer_running"));
    EXPECT_EQ(coins(), 100) << "a running timer pays nothing";
    ASSERT_TRUE(tap("RunningOk"));
    closeCash();
    EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::RewardTimer), 1800.f);
    EXPECT_EQ(Prefs::GetString(keys::LastGameTime), moments::binaryText(T));

    at(hms(0, 29, 59));
    openCash();
    EXPECT_EQ(timer(), "Collect In:\n00h 00m 01s");
    ASSERT_TRUE(tap("CollectButton"));
    EXPECT_EQ(coins(), 100);
    ASSERT_TRUE(tap("RunningOk"));
    closeCash();
    at(hms(0, 30, 0));
    openCash();
    EXPECT_EQ(timer(), "Collect!\n100 Cash");
    ASSERT_TRUE(tap("CollectButton"));
    EXPECT_EQ(coins(), 200);
    ASSERT_TRUE(tap("NoTimerOk"));

    // The screen left open counts down on the game's clock and offers the reward at zero.
    at(hms(0, 59, 59));
    frames(1);
    EXPECT_EQ(timer(), "Collect In:\n00h 00m 01s");
    at(hms(1, 0, 0));
    frames(1);
    EXPECT_EQ(timer(), "Collect!\n100 Cash");
    ASSERT_TRUE(tap("CollectButton"));
    EXPECT_EQ(coins(), 300);
}

TEST_F(FreeCashMenu, TheWaitLeftIsKeptBetweenVisits) {
    open();
    openCash();
    ASSERT_TRUE(tap("CollectButton"));
    ASSERT_TRUE(tap("NoTimerOk"));
    at(hms(0, 20, 0));
    frames(1);
    closeCash();
    EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::RewardTimer), 600.f);
    at(hms(0, 23, 20));
    openCash();
    EXPECT_EQ(timer(), "Collect In:\n00h 06m 40s");
    closeCash();
    // A restart of the game straight after a collection does not pay again.
    at(hms(0, 40, 0));
    open();
    openCash();
    ASSERT_TRUE(tap("CollectButton"));
    EXPECT_EQ(coins(), 200);
    open();
    openCash();
    EXPECT_EQ(timer(), "Collect In:\n00h 30m 00s");
}

TEST_F(FreeCashMenu, AClockSetBackOrAnUnreadableSaveNeverLocksTheRewardLongerThanItsWait) {
    open();
    openCash();
    ASSERT_TRUE(tap("CollectButton"));
    ASSERT_TRUE(tap("NoTimerOk"));
    closeCash();
    at(-eng::TimeSpan::FromHours(5));
    openCash();
    EXPECT_EQ(timer(), "Collect In:\n00h 30m 00s");
    ASSERT_TRUE(tap("CollectButton"));
    EXPECT_EQ(coins(), 100) << "going back in time pays nothing";
    ASSERT_TRUE(tap("RunningOk"));
    closeCash();
    at(-eng::TimeSpan::FromHours(5) + hms(0, 30, 0));
    openCash();
    EXPECT_EQ(timer(), "Collect!\n100 Cash");
    closeCash();

    Prefs::SetFloat(keys::RewardTimer, 1200.f);
    Prefs::SetString(keys::LastGameTime, "not a moment");
    openCash();
    EXPECT_EQ(timer(), "Collect!\n100 Cash");
    EXPECT_TRUE(moments::readBinary(keys::LastGameTime).has_value()) << "written afresh";
    // A saved wait longer than the full one is cut to it.
    closeCash();
    Prefs::SetFloat(keys::RewardTimer, 1e9f);
    Prefs::SetString(keys::LastGameTime, moments::binaryText(eng::Clock::Now()));
    openCash();
    EXPECT_EQ(timer(), "Collect In:\n00h 30m 00s");
}

TEST_F(FreeCashMenu, TheVideoRewardIsPaidOnlyInTheRewardedVideoCallBack) {
    open();
    openCash();
    ASSERT_TRUE(tap("VideoButton"));
    ASSERT_TRUE(shown("VideoCashPanel"));
    ASSERT_TRUE(tap("WatchVideoButton"));
    EXPECT_TRUE(shown("CongratsVideoPanel"));
    EXPECT_EQ(textOf("CongratsVideoTitle"),
              "Sorry\n Video is not available.\n Check your internet connection");
    EXPECT_EQ(coins(), 0);
    ASSERT_TRUE(tap("CongratsOk"));

    FakeAds* ads = installAds();
    ads->ready = false;
    ASSERT_TRUE(tap("WatchVideoButton"));
    EXPECT_FALSE(shown("CongratsVideoPanel")) << "no video ready: nothing happens";
    ads->ready = true;
    ASSERT_TRUE(tap("WatchVideoButton"));
    EXPECT_EQ(coins(), 0) << "a video not yet watched pays nothing";
    ads->earn();
    frames(1);
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(textOf("CongratsVideoTitle"), "Congratulations\n You have got 100 Cash.");
    EXPECT_EQ(textOf("CoinsText"), "100");
}
