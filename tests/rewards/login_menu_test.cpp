// The seven-day login calendar at the start of the menu: the first start offers day 1, a
// start a day after the last collection (not a second sooner) offers the next day, the
// seventh day wraps to the first, and a clock set back or an unreadable moment.
#include <gtest/gtest.h>

#include "RewardsMenuFixture.h"
#include "rewards/CheckDailyBonuns.h"
#include "rewards/RewardTime.h"
#include "rewards/RewardsFile.h"

using namespace dm;
using eng::Prefs;

namespace {

// Starts the menu at chosen moments and checks which day the login calendar offers. The clock
// stands still unless at() moves it, so frames only drive the one-second delay before the calendar
// shows. The last day collected and its moment are kept in the preferences, which is how one start
// affects the next. A test therefore sets the clock first, then calls start(), then taps a day.
struct LoginMenu : RewardsMenu {
    // A start of the menu, and the second in which the calendar may show.
    void start() {
        open();
        frames(70);
    }
    // Gives -1 when no day can be pressed, which is also the case when the calendar is hidden.
    int enabledDay() {
        int found = -1;
        for (int d = 1; d <= 7; ++d) {
            eng::UIButton* b = button("Day" + std::to_string(d));
            if (b && b->IsInteractable()) {
                EXPECT_EQ(found, -1) << "one day at a time";
                found = d;
            }
        }
        return found;
    }
    int marks() {
        int n = 0;
        for (int d = 1; d <= 7; ++d) n += shown("Day" + std::to_string(d) + "Collected");
        return n;
    }
};

}  // namespace

TEST_F(LoginMenu, TheFirstStartOffersDayOneAfterASecond) {
    open();
    // With the two frames run by open() this makes 32, too early for the calendar; the next 40
    // take it past the second.
    frames(30);
    EXPECT_FALSE(shown("DailyBonus"));
    frames(40);
    ASSERT_TRUE(shown("DailyBonus"));
    EXPECT_EQ(enabledDay(), 1);
    const std::vector<int>& amounts = RewardsFileReader::get().loginDays;
    ASSERT_EQ(amounts.size(), 7u);
    for (int d = 1; d <= 7; ++d)
        EXPECT_EQ(textOf("Day" + std::to_string(d) + "Amount"),
                  "X" + std::to_string(amounts[size_t(d - 1)]));
    EXPECT_EQ(marks(), 0);
    ASSERT_TRUE(tap("Day1"));
    EXPECT_EQ(coins(), amounts[0]);
    EXPECT_EQ(textOf("CoinsText"), std::to_string(amounts[0]));
    EXPECT_EQ(marks(), 1);
    // Day 2 must not open up straight after day 1 is taken.
    EXPECT_EQ(enabledDay(), -1);
    EXPECT_TRUE(shown("CoinsEffect(Clone)"));
    EXPECT_FALSE(tap("Day1")) << "a day pays once";
    EXPECT_EQ(Prefs::GetInt(keys::CurrentGiftCollected, -1), 1);
    EXPECT_EQ(Prefs::GetString(keys::LoginDayTime), moments::generalText(T));
    EXPECT_TRUE(Prefs::HasKey(keys::HasLogin));
    frames(130);
    EXPECT_FALSE(shown("CoinsEffect(Clone)")) << "the effect goes after two seconds";
    ASSERT_TRUE(tap("ReceiveOk"));
    ASSERT_TRUE(tap("BonusClose"));
    EXPECT_FALSE(shown("DailyBonus"));
}

TEST_F(LoginMenu, ADayAfterTheLastCollectionToTheSecondAndTheSeventhDayWrapsToTheFirst) {
    const std::vector<int>& amounts = RewardsFileReader::get().loginDays;
    int total = 0;
    // Holds the last collection as an offset from T, because at() counts from T and not from the
    // current time.
    eng::TimeSpan collected = eng::TimeSpan::Zero();
    // Nine rounds give days 1 to 7, then 1 and 2 again, so the wrap and the step after it are both
    // covered.
    for (int n = 0; n < 9; ++n) {
        SCOPED_TRACE("collection " + std::to_string(n + 1));
        if (n > 0) {
            at(collected + hms(23, 59, 59));
            start();
            EXPECT_FALSE(shown("DailyBonus"));
            at(collected + hms(24, 0, 0));
        }
        start();
        ASSERT_TRUE(shown("DailyBonus"));
        const int day = n % 7 + 1;
        EXPECT_EQ(enabledDay(), day);
        // Days before the offered one carry a mark, so the marks must drop from 6 to 0 at the
        // wrap.
        EXPECT_EQ(marks(), day - 1);
        ASSERT_TRUE(tap("Day" + std::to_string(day)));
        total += amounts[size_t(day - 1)];
        EXPECT_EQ(coins(), total);
        collected = eng::Clock::Now() - T;
    }
    EXPECT_EQ(Prefs::GetInt(keys::CurrentGiftCollected, -1), 2);
}

TEST_F(LoginMenu, ADayNeverCollectedIsOfferedAgainAtEveryStart) {
    start();
    ASSERT_TRUE(shown("DailyBonus"));
    ASSERT_TRUE(tap("BonusClose"));
    // Five minutes is far less than a day: the wait applies only after a collection, not after a
    // mere visit.
    at(hms(0, 5, 0));
    start();
    ASSERT_TRUE(shown("DailyBonus"));
    EXPECT_EQ(enabledDay(), 1);
}

TEST_F(LoginMenu, AClockSetBackPaysNothingAndWaitsAtMostADayAndAnUnreadableMomentIsNeverCollected) {
    start();
    ASSERT_TRUE(tap("Day1"));
    at(-eng::TimeSpan::FromDays(3));
    start();
    EXPECT_FALSE(shown("DailyBonus"));
    // The saved moment now lies in the future and is moved back to the present. Otherwise the wait
    // would last until T plus one day, four days from here.
    EXPECT_EQ(Prefs::GetString(keys::LoginDayTime),
              moments::generalText(T - eng::TimeSpan::FromDays(3)));
    // Exactly 24 hours after the rewritten moment, so day 2 is due.
    at(-eng::TimeSpan::FromDays(2));
    start();
    ASSERT_TRUE(shown("DailyBonus"));
    EXPECT_EQ(enabledDay(), 2);

    Prefs::SetString(keys::LoginDayTime, "31/31/31 99:99");
    start();
    EXPECT_TRUE(shown("DailyBonus"));
    EXPECT_TRUE(moments::readGeneral(keys::LoginDayTime).has_value()) << "written afresh";
}
