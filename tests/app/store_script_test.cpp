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
    GameRun r = play(R"(until 6 expect.scene MainMenu
wait 0.5
# the login calendar of a first start opens after a second
wait 0.8
tap BonusClose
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
    GameRun r = play(R"(until 6 expect.scene MainMenu
wait 0.5
# the login calendar of a first start opens after a second
wait 0.8
tap BonusClose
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
    GameRun r = play(R"(until 6 expect.scene MainMenu
wait 0.5
# the login calendar of a first start opens after a second
wait 0.8
tap BonusClose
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

// The older overlay store in the menu: it shows itself when made and pauses; it sells from
// its own balance, equips an owned armour type, prompts when the balance is short, and its
// BACK loads the main menu afresh with time running.
TEST_F(StoreScript, MenuOverlaySellsEquipsPromptsAndGoesBackToTheMenu) {
    GameRun r = play(R"(until 6 expect.scene MainMenu
wait 0.5
prefs.set total_coins int 1500
tap DepotButton
expect.gui STORE
expect.gui 1500
expect.timescale 0
gui.tap ARMOUR
# type 1 comes with the overlay and is worn; type 2 costs 800 and is put on as the first bought
expect.gui WORN
gui.tap BUY 2
expect.prefs total_coins 700
expect.prefs shield_1 1
expect.prefs armour_selected 1
expect.prefs armour_equipped 1
# an owned type is equipped free
gui.tap ARMOUR 1
expect.prefs armour_selected 0
expect.prefs total_coins 700
gui.tap BACK
# exactly enough: 3 medi-packs for 700 leave nothing
gui.tap MEDI-PACKS
gui.tap 3 MEDI-PACKS
expect.prefs total_coins 0
expect.prefs medic_pack_count 4
gui.tap 1 MEDI-PACK
expect.gui Not enough coins.
expect.prefs total_coins 0
expect.prefs medic_pack_count 4
gui.tap NO THANKS
expect.gui MEDI-PACKS
gui.tap BACK
expect.scene MainMenu
expect.timescale 1
expect.screen 0
expect.prefs TotalCoins absent
)");
    EXPECT_EQ(r.code, 0) << r.all();
}

// The weapon screen's supplies corner: one item at its own price, the armour tiers at the
// store's, and the screen's not-enough-coins panel when the balance is short.
TEST_F(StoreScript, WeaponScreenSuppliesSellSingleItemsOrOpenTheNoCashPanel) {
    GameRun r = play(R"(until 6 expect.scene MainMenu
wait 0.5
prefs.set TotalCoins int 320
tap newWeaponStore
expect.screen 11
expect.visible SupplyPanel
tap BuyMissileOne
expect.prefs TotalCoins 200
expect.prefs MissilesCount 1
tap ArmourTier0
expect.prefs TotalCoins 0
expect.prefs PurchaseArmour0 1
expect.prefs SelectedArmour 0
tap BuyMediOne
expect.visible NoCashPanel
expect.prefs TotalCoins 0
expect.prefs MedicPackCount absent
tap CloseNoCash
expect.hidden NoCashPanel
)");
    EXPECT_EQ(r.code, 0) << r.all();
}

// What the menu store sells is what the battle has: the stock on the HUD's buttons and the
// armour bought and equipped on its armour button.
TEST_F(StoreScript, StockBoughtInTheMenuStoreIsOnTheBattlesHud) {
    GameRun r = play(R"(until 6 expect.scene MainMenu
wait 0.5
prefs.set tutorialCompleted int 1
prefs.set TotalCoins int 2000
tap StoreInApp
tap StoreArmour2
tap StoreMissiles
tap BuyMissile1
tap StoreBack
tap StoreInApp
tap StoreMediPacks
tap BuyMediPack2
expect.prefs TotalCoins 100
scene Drenmoor
until 10 expect.scene Drenmoor
wait 3
expect.label MissileBtnCount 3
expect.label MediPackBtnCount 5
expect.label AirStrikeBtnCount 0
expect.prefs SelectedArmour 2
)");
    EXPECT_EQ(r.code, 0) << r.all();
}

// Every tier the menu store sells, bought with its price and a little over from a fresh data
// folder: the balance left is charged once, and the stock (or the armour put on) is what the
// battle's HUD shows.
TEST(StoreTiers, EachTierBoughtInTheMenuIsOnTheBattlesHud) {
    struct Case {
        const char* section;  // the store's tab, "" for armour (bought from the main page)
        const char* button;
        int price;
        const char* hudCheck;  // what the battle's HUD shows for it
    };
    const Case cases[] = {
        {"StoreMediPacks", "BuyMediPack0", 200, "expect.label MediPackBtnCount 1"},
        {"StoreMediPacks", "BuyMediPack1", 500, "expect.label MediPackBtnCount 3"},
        {"StoreMediPacks", "BuyMediPack2", 800, "expect.label MediPackBtnCount 5"},
        {"StoreMissiles", "BuyMissile0", 100, "expect.label MissileBtnCount 1"},
        {"StoreMissiles", "BuyMissile1", 500, "expect.label MissileBtnCount 3"},
        {"StoreMissiles", "BuyMissile2", 1000, "expect.label MissileBtnCount 5"},
        {"StoreAirStrikes", "BuyAirStrike0", 100, "expect.label AirStrikeBtnCount 1"},
        {"StoreAirStrikes", "BuyAirStrike1", 500, "expect.label AirStrikeBtnCount 3"},
        {"StoreAirStrikes", "BuyAirStrike2", 1000, "expect.label AirStrikeBtnCount 5"},
        {"", "StoreArmour0", 200, "expect.visible playerArmourButton"},
        {"", "StoreArmour1", 400, "expect.visible playerArmourButton"},
        {"", "StoreArmour2", 600, "expect.visible playerArmourButton"},
        {"", "StoreArmour3", 1000, "expect.visible playerArmourButton"},
    };
    for (const Case& c : cases) {
        game_test::DataDir data("store_tier");
        const int left = 37;
        std::string s = "until 6 expect.scene MainMenu\nwait 0.5\nprefs.set tutorialCompleted int 1\nprefs.set TotalCoins int " +
                        std::to_string(c.price + left) + "\ntap StoreInApp\n";
        if (*c.section) s += std::string("tap ") + c.section + "\n";
        s += std::string("tap ") + c.button + "\nexpect.prefs TotalCoins " + std::to_string(left) +
             "\nscene Drenmoor\nuntil 10 expect.scene Drenmoor\nwait 3\n" + c.hudCheck +
             "\nexpect.prefs TotalCoins " + std::to_string(left) + "\n";
        GameRun r = runGame(
            game_test::withData(data, {"--headless", "--script", data.write("tier.script", s)}));
        EXPECT_EQ(r.code, 0) << c.button << "\n" << r.all();
    }
}
