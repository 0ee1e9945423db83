// The daily wheel in the menu: the free spin on the first visit and then once a day (to the
// second), a bought spin after the question and only with 500 coins, a wheel that stops on
// the segment the draw picked, and a clock set back or a stored moment that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "RewardsMenuFixture.h"
#include "platform/core/Random.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "rewards/DailyBonusController.h"
#include "rewards/DailySpinManager.h"
#include "rewards/DailySpinUIController.h"
#include "rewards/RewardTime.h"

using namespace dm;
using eng::Prefs;

namespace {

struct SpinMenu : RewardsMenu {
    DailyBonusController* wheel() { return eng::FindObjectOfType<DailyBonusController>(true); }
    void openWheel() {
        open();
        ASSERT_TRUE(tap("DailySpinButton"));
        frames(1);
    }
    // Frames of a tenth of a second until the wheel stops (a spin takes well under a minute).
    void toRest() {
        for (int i = 0; i < 3000 && wheel()->spinning; ++i) frames(1, 0.1f);
        ASSERT_FALSE(wheel()->spinning);
        frames(1);
    }
    // A wheel of rewards that never give an extra spin.
    void plainWheel() { wheel()->BonusItems = {{2, 50, 0}, {3, 50, 180}}; }
    void freeSpin() {
        ASSERT_TRUE(tap("SpinPlay"));
        toRest();
        ASSERT_TRUE(tap("RewardOk"));
        ASSERT_TRUE(tap("ClaimOk"));
    }
    bool freeOffered() {
        frames(1);
        return button("SpinPlay") && button("SpinPlay")->IsInteractable();
    }
};

}  // namespace

TEST_F(SpinMenu, TheFreeSpinIsOfferedOnTheFirstVisitAndAgainTwentyFourHoursAfterTheLast) {
    openWheel();
    EXPECT_TRUE(shown("FreeSpinBadge"));
    EXPECT_EQ(Prefs::GetInt(keys::TotalSpins, -1), 1) << "the wheel banks a first spin";
    EXPECT_EQ(textOf("RemaingingSpins"), "Remaining Spins  1");
    plainWheel();
    ASSERT_TRUE(freeOffered());
    freeSpin();
    EXPECT_EQ(Prefs::GetString(keys::LastSpin), moments::binaryText(T));
    EXPECT_EQ(Prefs::GetString(keys::SpinAvailable), "true");
    EXPECT_EQ(Prefs::GetInt(keys::TotalSpins, -1), 0) << "the banked spin went first";
    EXPECT_FALSE(freeOffered());
    EXPECT_FALSE(shown("FreeSpinBadge"));
    EXPECT_TRUE(shown("BuySpinButton"));

    at(hms(23, 59, 30));
    frames(1);
    EXPECT_EQ(textOf("HR"), "0");
    EXPECT_EQ(textOf("Min"), ":0");
    EXPECT_EQ(textOf("Sec"), ":30");
    at(hms(23, 59, 59));
    EXPECT_FALSE(freeOffered());
    at(hms(24, 0, 0));
    EXPECT_TRUE(freeOffered()) << "offered while the wheel is open, not only at the next start";
    EXPECT_TRUE(shown("FreeSpinBadge"));
    EXPECT_EQ(textOf("HR"), "00");

    // With no banked spin left the free spin moves the login-day counter on.
    const int before = coins() + Prefs::GetInt(keys::MedicPackCount, 0);
    freeSpin();
    EXPECT_EQ(Prefs::GetInt(keys::DailyLoginDay, 0), 2);
    EXPECT_EQ(Prefs::GetInt(keys::dailyLoginDayClaimed(1), 0), 1);
    EXPECT_GT(coins() + Prefs::GetInt(keys::MedicPackCount, 0), before);
    EXPECT_FALSE(freeOffered());
}

TEST_F(SpinMenu, TheWheelStopsOnTheDrawnSegmentAndTheRewardIsPaidWithThePrice) {
    Prefs::SetString(keys::SpinAvailable, "true");
    Prefs::SetString(keys::LastSpin, moments::binaryText(T));
    openWheel();
    ASSERT_TRUE(tap("SpinClose"));
    EXPECT_FALSE(shown("DailySpinPanel"));
    ASSERT_TRUE(tap("DailySpinButton"));
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        eng::Random::seed(seed);
        Prefs::SetInt(keys::TotalCoins, 5000);
        const int missiles = Prefs::GetInt(keys::MissilesCount, 0);
        const int kits = Prefs::GetInt(keys::MedicPackCount, 0);
        const int spins = Prefs::GetInt(keys::TotalSpins, 0);
        frames(1);
        ASSERT_TRUE(tap("BuySpinButton"));
        EXPECT_TRUE(shown("AskPanel"));
        ASSERT_TRUE(tap("AskYes"));
        EXPECT_FALSE(shown("AskPanel"));
        ASSERT_TRUE(wheel()->spinning);
        EXPECT_FALSE(button("SpinClose")->IsInteractable()) << "no leaving mid-spin";
        const int id = wheel()->id;
        // Paid at the draw, together with the price.
        const int won = (id == 3 || id == 8) ? 150 : 0;
        EXPECT_EQ(coins(), 4500 + won);
        EXPECT_EQ(Prefs::GetInt(keys::MissilesCount, 0), missiles + (id == 1 || id == 7 ? 2 : 0));
        EXPECT_EQ(Prefs::GetInt(keys::MedicPackCount, 0), kits + (id == 2 || id == 4 ? 2 : 0));
        EXPECT_EQ(Prefs::GetInt(keys::TotalSpins, 0), spins + (id == 5 || id == 6 ? 1 : 0));
        toRest();
        const DailyBonusController* w = wheel();
        const float rest = w->restingAngle();
        EXPECT_EQ(w->segmentAt(rest), w->BonusGanado);
        const float gap =
            std::fabs(std::remainder(rest - w->BonusItems[size_t(w->BonusGanado)].Angle, 360.f));
        EXPECT_LT(gap, 0.5f);
        EXPECT_EQ(textOf("RewardText2"), DailySpinUIController::rewardTextFor(id));
        EXPECT_EQ(coins(), 4500 + won) << "nothing more at rest";
        ASSERT_TRUE(tap("RewardOk"));
        ASSERT_TRUE(tap("ClaimOk"));
        // An extra spin won is offered at once: it is taken before the next purchase.
        while (tap("SpinPlay")) {
            toRest();
            ASSERT_TRUE(tap("RewardOk"));
            ASSERT_TRUE(tap("ClaimOk"));
        }
    }
}

TEST_F(SpinMenu, ABoughtSpinNeedsFiveHundredCoinsAndTheShortPanelPaysAHundred) {
    Prefs::SetInt(keys::TotalCoins, 499);
    Prefs::SetString(keys::SpinAvailable, "true");
    Prefs::SetString(keys::LastSpin, moments::binaryText(T));
    openWheel();
    ASSERT_FALSE(freeOffered());
    ASSERT_TRUE(tap("BuySpinButton"));
    ASSERT_TRUE(tap("AskNo"));
    EXPECT_FALSE(shown("AskPanel"));
    ASSERT_TRUE(tap("BuySpinButton"));
    ASSERT_TRUE(tap("AskYes"));
    EXPECT_TRUE(shown("NoCoinsPanel"));
    EXPECT_FALSE(wheel()->spinning);
    EXPECT_EQ(coins(), 499);
    // Without an ad manager the panel pays at once.
    ASSERT_TRUE(tap("NoCoinsVideo"));
    EXPECT_TRUE(shown("NoCoinsNotification"));
    EXPECT_EQ(textOf("NotificationText"), "You have got 100 Cash.");
    EXPECT_EQ(coins(), 599);
    EXPECT_EQ(textOf("CoinsText"), "599");
    ASSERT_TRUE(tap("NotificationOk"));
    ASSERT_TRUE(tap("NoCoinsClose"));
    plainWheel();
    ASSERT_TRUE(tap("BuySpinButton"));
    ASSERT_TRUE(tap("AskYes"));
    EXPECT_TRUE(wheel()->spinning);
    EXPECT_TRUE(coins() == 99 || coins() == 249) << coins();
}

TEST_F(SpinMenu, WithAVideoReadyTheShortPanelPaysOnlyWhenTheVideoIsEarned) {
    FakeAds* ads = installAds();
    Prefs::SetInt(keys::TotalCoins, 10);
    Prefs::SetString(keys::SpinAvailable, "true");
    Prefs::SetString(keys::LastSpin, moments::binaryText(T));
    openWheel();
    ASSERT_TRUE(tap("BuySpinButton"));
    ASSERT_TRUE(tap("AskYes"));
    ASSERT_TRUE(shown("NoCoinsPanel"));
    ASSERT_TRUE(tap("NoCoinsVideo"));
    EXPECT_EQ(coins(), 10) << "nothing before the video is watched";
    EXPECT_FALSE(shown("NoCoinsNotification"));
    ads->earn();
    frames(1);
    EXPECT_EQ(coins(), 110);
    EXPECT_TRUE(shown("NoCoinsNotification"));
}

TEST_F(SpinMenu, AClockSetBackNeverPaysAndNeverLocksTheSpinForMoreThanADay) {
    openWheel();
    plainWheel();
    freeSpin();
    const int paid = coins() + Prefs::GetInt(keys::MedicPackCount, 0);
    at(-eng::TimeSpan::FromDays(10));
    EXPECT_FALSE(freeOffered());
    EXPECT_EQ(coins() + Prefs::GetInt(keys::MedicPackCount, 0), paid);
    EXPECT_EQ(Prefs::GetString(keys::LastSpin),
              moments::binaryText(T - eng::TimeSpan::FromDays(10)))
        << "the wait starts again from the earlier time";
    at(-eng::TimeSpan::FromDays(10) + hms(23, 59, 59));
    EXPECT_FALSE(freeOffered());
    at(-eng::TimeSpan::FromDays(9));
    EXPECT_TRUE(freeOffered());
}

TEST_F(SpinMenu, AStoredMomentThatCannotBeReadCountsAsNeverSpunAndIsWrittenAfresh) {
    for (const char* bad : {"yesterday", "", "99999999999999999999", "12abc"}) {
        SCOPED_TRACE(bad);
        Prefs::SetString(keys::LastSpin, bad);
        Prefs::SetString(keys::SpinAvailable, "true");
        openWheel();
        EXPECT_TRUE(freeOffered());
        EXPECT_EQ(Prefs::GetString(keys::LastSpin), moments::binaryText(T));
        EXPECT_TRUE(moments::readBinary(keys::LastSpin).has_value());
    }
}

namespace {

// A settings store that notes how each change arrived: alone or in one grouped write.
class NotingStore : public eng::PrefsStore {
  public:
    std::unique_ptr<eng::PrefsStore> inner = eng::makeMemoryPrefsStore();
    std::vector<std::string> single;               // keys written one by one
    std::vector<std::vector<std::string>> groups;  // keys of each grouped write
    std::optional<eng::PrefValue> get(const std::string& k) const override { return inner->get(k); }
    void set(const std::string& k, const eng::PrefValue& v) override {
        single.push_back(k);
        inner->set(k, v);
    }
    void setMany(const std::vector<std::pair<std::string, eng::PrefValue>>& c) override {
        groups.emplace_back();
        for (const auto& [k, v] : c) groups.back().push_back(k);
        inner->setMany(c);
    }
    bool remove(const std::string& k) override { return inner->remove(k); }
    void clear() override { inner->clear(); }
    std::vector<std::pair<std::string, eng::PrefValue>> all() const override {
        return inner->all();
    }
};

}  // namespace

// The price and the prize of a bought spin, and the prize and the day's moment of a free one,
// are one grouped write of the settings store (kept whole or not at all across a crash).
TEST_F(SpinMenu, ASpinStoresItsPriceOrItsMomentTogetherWithItsPrize) {
    auto owned = std::make_unique<NotingStore>();
    NotingStore* store = owned.get();
    eng::Prefs::use(std::move(owned));
    openWheel();
    wheel()->BonusItems = {{3, 100, 90}};
    store->single.clear();
    ASSERT_TRUE(tap("SpinPlay"));
    ASSERT_EQ(store->groups.size(), 1u);
    const std::vector<std::string>& free = store->groups[0];
    for (const std::string& k :
         {keys::TotalCoins, keys::TotalSpins, keys::LastSpin, keys::SpinAvailable})
        EXPECT_NE(std::find(free.begin(), free.end(), k), free.end()) << k;
    toRest();
    ASSERT_TRUE(tap("RewardOk"));
    ASSERT_TRUE(tap("ClaimOk"));
    Prefs::SetInt(keys::TotalCoins, 650);
    store->groups.clear();
    store->single.clear();
    ASSERT_TRUE(tap("BuySpinButton"));
    ASSERT_TRUE(tap("AskYes"));
    ASSERT_EQ(store->groups.size(), 1u);
    EXPECT_EQ(store->groups[0], std::vector<std::string>{keys::TotalCoins});
    EXPECT_EQ(coins(), 650 - 500 + 150);
    for (const std::string& k : store->single) EXPECT_NE(k, keys::TotalCoins);
}
