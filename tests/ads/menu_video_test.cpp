// The menu's rewarded videos through the real ad manager: the free-cash video plays as an
// overlay over the menu and pays once; with networks that fail every load the player is told,
// and nothing is left covering the screen.
#include "ads/AdsFixture.h"
#include "rewards/RewardsMenuFixture.h"

using namespace ads_test;
using eng::ads::AdScreen;

namespace {

struct MenuVideo : RewardsMenu {
    dm::IntegrationManager* ads = nullptr;
    void openVideoCash(NetworkProfile c) {
        ads = installManager(neverFills(), neverFills(), c);
        open();
        frames(120);  // the networks load
        ASSERT_TRUE(tap("FreeCashButton"));
        frames(1);
        ASSERT_TRUE(tap("VideoButton"));
        ASSERT_TRUE(shown("VideoCashPanel"));
    }
};

}  // namespace

TEST_F(MenuVideo, TheFreeCashVideoPlaysOverTheMenuAndPaysOnce) {
    openVideoCash(fills(0.5f));
    ASSERT_TRUE(ads->HasRewardedVideo());
    ASSERT_TRUE(tap("WatchVideoButton"));
    ASSERT_TRUE(AdScreen::get().showing());
    frames(2);
    EXPECT_TRUE(shown("AdvertPanel"));
    EXPECT_FALSE(shown("AdvertClose")) << "a video that cannot be skipped offers a close";
    EXPECT_EQ(coins(), 0);
    for (int i = 0; i < 600 && AdScreen::get().showing(); ++i) frames(1);
    frames(1);
    EXPECT_FALSE(shown("AdvertPanel"));
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(textOf("CongratsVideoTitle"), "Congratulations\n You have got 100 Cash.");
    frames(120);
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(ads->rewardsPaid, 1);
}

TEST_F(MenuVideo, ASkippableVideoClosedEarlyPaysNothing) {
    openVideoCash(fills(0.5f, /*skippable=*/true));
    ASSERT_TRUE(tap("WatchVideoButton"));
    frames(2);
    ASSERT_TRUE(shown("AdvertClose"));
    ASSERT_TRUE(tap("AdvertClose"));
    frames(2);
    EXPECT_FALSE(AdScreen::get().showing());
    EXPECT_FALSE(shown("AdvertPanel"));
    EXPECT_EQ(coins(), 0);
}

TEST_F(MenuVideo, NetworksThatFailEveryLoadLeaveTheMenuUsable) {
    openVideoCash(failsEveryLoad());
    EXPECT_FALSE(ads->HasRewardedVideo());
    ASSERT_TRUE(tap("WatchVideoButton"));
    frames(2);
    EXPECT_FALSE(AdScreen::get().showing());
    EXPECT_FALSE(shown("AdvertPanel"));
    EXPECT_EQ(coins(), 0);
    // The main menu's own video button tells the player there is none.
    ASSERT_TRUE(tap("MainClose"));
}
