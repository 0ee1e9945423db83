// The not-enough-coins panels of the store and the weapon screen in the menu: without an ad
// manager the store's offer does nothing and the weapon screen's says no video; with a video
// ready both pay 100 coins in the rewarded-video call-back and show them at once.
#include <gtest/gtest.h>

#include "RewardsMenuFixture.h"
#include "rewards/NoCoinsPanels.h"

using namespace dm;
using eng::Prefs;

TEST_F(RewardsMenu, TheStoreShortOfCoinsPaysAHundredOnlyForAWatchedVideo) {
    Prefs::SetInt(keys::TotalCoins, 50);
    open();
    ASSERT_TRUE(tap("StoreButton"));
    ASSERT_TRUE(tap("StoreMissiles"));
    ASSERT_TRUE(tap("BuyMissile0"));
    ASSERT_TRUE(shown("StoreNotEnoughCoins"));
    ASSERT_TRUE(tap("NotEnoughVideo"));
    EXPECT_EQ(coins(), 50) << "no ad manager: nothing";
    EXPECT_FALSE(shown("NotEnoughCongrats"));

    FakeAds* ads = installAds();
    ASSERT_TRUE(tap("NotEnoughVideo"));
    EXPECT_EQ(coins(), 50);
    ads->earn();
    frames(1);
    EXPECT_EQ(coins(), 150);
    EXPECT_TRUE(shown("NotEnoughCongrats"));
    EXPECT_EQ(textOf("StoreCoins"), "150");
    EXPECT_EQ(textOf("CoinsText"), "150");
    ASSERT_TRUE(tap("NotEnoughOk"));
    EXPECT_TRUE(shown("StoreMissilePacks"));
    EXPECT_FALSE(shown("NotEnoughCongrats"));
    ASSERT_TRUE(tap("BuyMissile0"));
    EXPECT_EQ(coins(), 50);
}

TEST_F(RewardsMenu, TheWeaponScreenShortOfCoinsPaysAHundredOnlyForAWatchedVideo) {
    Prefs::SetInt(keys::TotalCoins, 10);
    open();
    ASSERT_TRUE(tap("WeaponsButton"));
    ASSERT_TRUE(tap("BuyDamage"));
    ASSERT_TRUE(shown("NoCashPanel"));
    ASSERT_TRUE(tap("NoCashVideo"));
    EXPECT_TRUE(shown("NoVideoPanel"));
    EXPECT_NE(eng::FindObjectOfType<NoVideoPanel>(), nullptr);
    ASSERT_TRUE(tap("NoVideoOk"));
    EXPECT_FALSE(shown("NoCashPanel"));

    FakeAds* ads = installAds();
    ASSERT_TRUE(tap("BuyDamage"));
    ASSERT_TRUE(tap("NoCashVideo"));
    EXPECT_FALSE(shown("NoVideoPanel"));
    EXPECT_EQ(coins(), 10);
    ads->skip = true;
    ads->earn();
    EXPECT_EQ(coins(), 10) << "a skipped video pays nothing";
    ASSERT_TRUE(tap("NoCashVideo"));
    ads->skip = false;
    ads->earn();
    frames(1);
    EXPECT_EQ(coins(), 110);
    EXPECT_TRUE(shown("CongratsPanel"));
    EXPECT_EQ(textOf("CoinsText"), "110");
}
