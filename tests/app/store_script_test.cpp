// The coin store from a fresh data folder through taps: the menu's store screen and the store
// scene sell each pack and armour tier, charge exactly, send a short balance to the
// not-enough-coins screen, and close back to where the player came from.
#include <gtest/gtest.h>

#include <string>

#include "support/RunGame.h"

using game_test::GameRun;
using game_test::runGame;

namespace {

struct StoreScript : ::testing::Test {
    game_test::DataDir data{"store_script"};
    GameRun game(std::vector<std::string> args) { return runGame(game_test::withData(data, args)); }
    GameRun play(const std::string& text) {
        return game({"--headless", "--script", data.write("store.script", text)});
    }
};

}  // namespace

TEST_F(StoreScript, MenuStoreSellsPacksAtTheirPriceAndSendsAShortBalanceToNotEnough) {
    GameRun r = play(R"(wait 0.5
prefs.set TotalCoins int 150
tap StoreInApp
expect.screen 6
expect.visible StoreMain
tap StoreMissiles
expect.visible StoreMissilePacks
# tier 0: one missile for 100 coins, with 150 coins
tap BuyMissile0
expect.prefs TotalCoins 50
expect.prefs MissilesCount 1
expect.text 50
# 50 coins buy nothing at 100: the not-enough screen, nothing spent
tap BuyMissile0
expect.visible StoreNotEnoughCoins
expect.prefs TotalCoins 50
expect.prefs MissilesCount 1
# back from it returns to the screen that raised it
tap StoreBack
expect.visible StoreMissilePacks
expect.hidden StoreNotEnoughCoins
# exactly enough: medi-pack tier 2 for 800 leaves nothing and gives five
prefs.set TotalCoins int 800
tap StoreBack
expect.screen 0
tap StoreInApp
expect.visible StoreMain
tap StoreMediPacks
tap BuyMediPack2
expect.prefs TotalCoins 0
expect.prefs MedicPackCount 5
prefs.set TotalCoins int 799
tap BuyMediPack2
expect.visible StoreNotEnoughCoins
expect.prefs TotalCoins 799
expect.prefs MedicPackCount 5
tap StoreBack
tap StoreBack
expect.screen 0
)");
    EXPECT_EQ(r.code, 0) << r.all();
}

TEST_F(StoreScript, ArmourIsBoughtOnceAndThenEquippedFree) {
    GameRun r = play(R"(wait 0.5
prefs.set TotalCoins int 650
tap StoreInApp
tap StoreArmour0
expect.prefs TotalCoins 450
expect.prefs PurchaseArmour0 1
expect.prefs SelectedArmour 0
tap StoreArmour1
expect.prefs TotalCoins 50
expect.prefs SelectedArmour 1
# the equipped tier again: nothing; a bought one: equipped without charge
tap StoreArmour1
expect.prefs TotalCoins 50
tap StoreArmour0
expect.prefs SelectedArmour 0
expect.prefs TotalCoins 50
# not bought and too dear
tap StoreArmour3
expect.visible StoreNotEnoughCoins
expect.prefs PurchaseArmour3 absent
expect.prefs SelectedArmour 0
)");
    EXPECT_EQ(r.code, 0) << r.all();
}

TEST_F(StoreScript, StoreSceneSellsAndClosesToTheMainMenu) {
    GameRun r = play(R"(wait 0.5
prefs.set TotalCoins int 1000
tap Store
expect.scene Store
expect.visible StoreMain
expect.text 1000
tap StoreAirStrikes
tap BuyAirStrike1
expect.prefs TotalCoins 500
expect.prefs AirStrikeCount 3
# back from a pack screen closes the store
tap StoreBack
expect.scene MainMenu
expect.screen 0
)");
    EXPECT_EQ(r.code, 0) << r.all();
}
