// The coin balance and consumable stock: both key families, purchases, armour tiers, spins,
// the one-instance rule, and the in-battle store screens that spend through the inventory.
#include <functional>
#include <string>

#include "core/GameController.h"
#include "platform/prefs/Prefs.h"
#include "store/StoreManager.h"
#include "store/StoreUIController.h"
#include "store/store.h"
#include "support/GameFixture.h"

using eng::Prefs;

namespace {

struct InventoryTest : GameFixture {
    dm::StoreManager* inv = nullptr;
    void SetUp() override {
        GameFixture::SetUp();
        inv = eng::GameObject::Create("StoreManager")->AddComponent<dm::StoreManager>();
    }
};

}  // namespace

// No armour reads as -1 because 0 is a real tier. The key check at the end shows that the getters
// hand out defaults without storing them, unlike the overlay store, which writes its own on
// creation.
TEST_F(InventoryTest, FreshInstallReadsEmptyStockAndWritesNothing) {
    EXPECT_EQ(inv->GetTotalCoinsCount(), 0);
    EXPECT_EQ(inv->GetMediPackCount(), 0);
    EXPECT_EQ(inv->GetMissileCount(), 0);
    EXPECT_EQ(inv->GetAirStrikeCount(), 0);
    EXPECT_EQ(inv->GetGernadesCount(), 0);
    EXPECT_EQ(inv->GetSelectedArmour(), -1);
    EXPECT_EQ(inv->GetTotalSpins(), 0);
    EXPECT_FALSE(inv->isArmourPurchased(0));
    for (const char* k : {"TotalCoins", "MedicPackCount", "MissilesCount", "AirStrikeCount",
                          "Gernades", "SelectedArmour", "TotalSpins", "PurchaseArmour0"})
        EXPECT_FALSE(Prefs::HasKey(k)) << k;
}

TEST_F(InventoryTest, EachConsumableAddsAndUsesItsOwnKey) {
    // Each row pairs a settings key with the calls that change and read it, so one body covers all
    // five. Grenades are absent because their first gift counts from 1, which would break the sums
    // below.
    struct Case {
        const char* key;
        std::function<void(dm::StoreManager&, int)> give;
        std::function<int(const dm::StoreManager&)> get;
    };
    const Case cases[] = {
        {"TotalCoins", [](dm::StoreManager& s, int n) { s.addCoins(n); },
         [](const dm::StoreManager& s) { return s.GetTotalCoinsCount(); }},
        {"MedicPackCount", [](dm::StoreManager& s, int n) { s.GiveMediPack(n); },
         [](const dm::StoreManager& s) { return s.GetMediPackCount(); }},
        {"MissilesCount", [](dm::StoreManager& s, int n) { s.GiveMissile(n); },
         [](const dm::StoreManager& s) { return s.GetMissileCount(); }},
        {"AirStrikeCount", [](dm::StoreManager& s, int n) { s.GiveAirStrike(n); },
         [](const dm::StoreManager& s) { return s.GetAirStrikeCount(); }},
        {"TotalSpins", [](dm::StoreManager& s, int n) { s.addSpins(n); },
         [](const dm::StoreManager& s) { return s.GetTotalSpins(); }},
    };
    for (const Case& c : cases) {
        // Wiping the settings first is what lets the size check below prove that a gift writes one
        // key and no other.
        Prefs::DeleteAll();
        c.give(*inv, 3);
        c.give(*inv, -1);  // using one is giving -1
        EXPECT_EQ(c.get(*inv), 2) << c.key;
        EXPECT_EQ(Prefs::GetInt(c.key, -99), 2) << c.key;
        EXPECT_EQ(Prefs::store().all().size(), 1u) << c.key << " touched another key";
        c.give(*inv, -5);  // no clamping on giving
        EXPECT_EQ(c.get(*inv), -3) << c.key;
    }
}

// The getter falls back to 0 but giving falls back to 1, so the first gift of 2 on an absent key
// stores 1 + 2 = 3. Once the key exists both work from the stored number, and 3 - 1 = 2.
TEST_F(InventoryTest, GrenadesReadZeroButAddOntoOne) {
    EXPECT_EQ(inv->GetGernadesCount(), 0);
    inv->GiveGernades(2);
    EXPECT_EQ(inv->GetGernadesCount(), 3);
    inv->GiveGernades(-1);
    EXPECT_EQ(inv->GetGernadesCount(), 2);
}

// A negative balance is raised to 0 before the price comes off: -50 ends as 0 - 100 = -100, not
// -150. The result itself may go negative, as 80 - 100 = -20 shows, so checking that the price is
// covered is up to the caller.
TEST_F(InventoryTest, SpendingCountsANegativeBalanceAsNothing) {
    Prefs::SetInt("TotalCoins", -50);
    inv->consumeCoins(100);
    EXPECT_EQ(Prefs::GetInt("TotalCoins"), -100);
    Prefs::SetInt("TotalCoins", 80);
    inv->consumeCoins(100);  // not clamped either
    EXPECT_EQ(Prefs::GetInt("TotalCoins"), -20);
}

// Using a spin with none stored writes 0; the default of -1 tells that apart from a key left
// absent. After that 0 + 2 - 1 = 1.
TEST_F(InventoryTest, SpinsNeverGoBelowZero) {
    inv->consumeSpin();
    EXPECT_EQ(Prefs::GetInt("TotalSpins", -1), 0);
    inv->addSpins(2);
    inv->consumeSpin();
    EXPECT_EQ(inv->GetTotalSpins(), 1);
}

// Owning a tier is a flag under PurchaseArmour plus the tier number, while the equipped tier is
// one separate value. Unequipping leaves the flag alone; consumeArmour clears it, so a used tier
// no longer counts as bought.
TEST_F(InventoryTest, ArmourTiersAreBoughtEquippedAndUsedSeparately) {
    inv->setArmourPurchased(2);
    EXPECT_TRUE(inv->isArmourPurchased(2));
    EXPECT_FALSE(inv->isArmourPurchased(1));
    EXPECT_EQ(Prefs::GetInt("PurchaseArmour2"), 1);
    inv->SetSelectedArmour(2);
    EXPECT_EQ(inv->GetSelectedArmour(), 2);
    inv->SetSelectedArmourNone();
    EXPECT_EQ(inv->GetSelectedArmour(), -1);
    EXPECT_TRUE(inv->isArmourPurchased(2)) << "unequipping keeps the tier bought";
    inv->consumeArmour(2);
    EXPECT_FALSE(inv->isArmourPurchased(2));
    EXPECT_FALSE(Prefs::HasKey("armour_selected"));
}

// StoreManager and the overlay store keep separate balances under keys that can differ by one
// capital, MissilesCount against missilesCount. The first half changes the manager's and finds the
// overlay's defaults intact; the second does the reverse.
TEST_F(InventoryTest, TheTwoKeyFamiliesNeverMix) {
    auto* overlay = eng::GameObject::Create("Overlay")->AddComponent<dm::store>();
    frames(1);
    inv->addCoins(500);
    inv->GiveMissile(4);
    inv->SetSelectedArmour(3);
    EXPECT_EQ(Prefs::GetInt("total_coins"), 0);
    EXPECT_EQ(Prefs::GetInt("missilesCount"), 1);
    EXPECT_EQ(Prefs::GetInt("armour_selected"), 0);

    // The balance is set behind the overlay's back, so get_count_of_items runs before the purchase
    // to bring it up to date. The pack then leaves 1000 - 700 = 300 coins and 1 + 5 = 6 missiles.
    Prefs::SetInt("total_coins", 1000);
    overlay->get_count_of_items();
    overlay->buy_misisle_pack(5, 700);
    EXPECT_EQ(Prefs::GetInt("total_coins"), 300);
    EXPECT_EQ(Prefs::GetInt("missilesCount"), 6);
    EXPECT_EQ(inv->GetTotalCoinsCount(), 500);
    EXPECT_EQ(inv->GetMissileCount(), 4);
}

TEST_F(InventoryTest, OverlayWritesItsDefaultsOnlyWhenAbsent) {
    Prefs::SetInt("medic_pack_count", 7);
    // No frame is run after adding the overlay, so the defaults have to be in place as soon as
    // AddComponent returns. The 7 stored beforehand must survive.
    auto* overlay = eng::GameObject::Create("Overlay")->AddComponent<dm::store>();
    const std::pair<const char*, int> expected[] = {{"total_coins", 0},
                                                    {"air_strike_count", 1},
                                                    {"medic_pack_count", 7},
                                                    {"missilesCount", 1},
                                                    {"shield_0", 1},
                                                    {"shield_1", 0},
                                                    {"shield_4", 0},
                                                    {"armour_selected", 0},
                                                    {"armour_equipped", 0},
                                                    {"mini_gun_unlocked", 0},
                                                    {"rocket_launcher_unlocked", 0}};
    for (auto& [key, value] : expected) EXPECT_EQ(Prefs::GetInt(key, -99), value) << key;
    EXPECT_TRUE(overlay->is_store_selected) << "a menu overlay shows at once";
    EXPECT_EQ(overlay->shield_count_array, (std::vector<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(inv->GetMediPackCount(), 0);
}

TEST_F(InventoryTest, OverlayPurchasesNeedTheBalanceAndEquipTheFirstArmour) {
    auto* overlay = eng::GameObject::Create("Overlay")->AddComponent<dm::store>();
    Prefs::SetInt("total_coins", 1000);
    overlay->get_count_of_items();
    overlay->is_medi_pack_screen = true;
    // The price is one coin more than the balance, so the purchase is turned down: the prompt
    // takes the place of the pack screen and the stock keeps its default of 1.
    overlay->buy_medic_pack(5, 1001);
    EXPECT_TRUE(overlay->show_not_enough_propmt);
    EXPECT_FALSE(overlay->is_medi_pack_screen);
    EXPECT_EQ(Prefs::GetInt("medic_pack_count"), 1);

    // A price equal to the balance is covered. This purchase sets armour_equipped, so the later
    // one of tier 0 only raises its count from the default 1 to 2.
    overlay->buy_armour_pack(3, 1000);
    EXPECT_EQ(Prefs::GetInt("total_coins"), 0);
    EXPECT_EQ(Prefs::GetInt("shield_3"), 1);
    EXPECT_EQ(Prefs::GetInt("armour_selected"), 3);
    EXPECT_EQ(Prefs::GetInt("armour_equipped"), 1);
    Prefs::SetInt("total_coins", 700);
    overlay->get_count_of_items();
    overlay->buy_armour_pack(0, 700);
    EXPECT_EQ(Prefs::GetInt("shield_0"), 2);
    EXPECT_EQ(Prefs::GetInt("armour_selected"), 3) << "only the first purchase equips";
}

TEST_F(InventoryTest, ALaterManagerRemovesItselfAndTheFirstKeepsServing) {
    // The first manager gets a frame to itself before the second appears, and the second gets one
    // in which to go. The controller must still point at the first, whose object sits in the
    // persistent scene.
    frames(1);
    auto* second = eng::GameObject::Create("StoreManager2")->AddComponent<dm::StoreManager>();
    (void)second;
    frames(1);
    EXPECT_EQ(eng::GameObject::Find("StoreManager2"), nullptr);
    EXPECT_EQ(dm::GameController::Instance()->storeManager.get(), inv);
    EXPECT_EQ(eng::GameObject::Find("StoreManager")->scene(), eng::kPersistentScene);
}

// The store screens: tiers cost what the price tables say, and an uncovered price shows the
// not-enough-coins screen.
struct StoreScreensTest : InventoryTest {
    dm::StoreUIController* ui = nullptr;
    void SetUp() override {
        InventoryTest::SetUp();
        eng::GameObject* go = eng::GameObject::Create("Store");
        // The object stays inactive until all six screens are listed, so that whatever runs on
        // activation finds storeScreens filled.
        go->SetActive(false);
        ui = go->AddComponent<dm::StoreUIController>();
        for (int i = 0; i < 6; ++i) {
            eng::GameObject* s = eng::GameObject::Create("Screen" + std::to_string(i));
            s->SetActive(false);
            ui->storeScreens.push_back(s);
        }
        go->SetActive(true);
    }
    bool shown(int i) const { return ui->storeScreens[size_t(i)]->activeSelf(); }
};

TEST_F(StoreScreensTest, PackTiersChargeTheirPriceOrOpenTheNotEnoughScreen) {
    using Buy = std::function<void(dm::StoreUIController&, int)>;
    using Count = std::function<int(const dm::StoreManager&)>;
    const Buy medi = [](dm::StoreUIController& u, int t) { u.MediPackClicked(t); };
    const Buy missile = [](dm::StoreUIController& u, int t) { u.MissilePackClicked(t); };
    const Buy air = [](dm::StoreUIController& u, int t) { u.AirStrikePackClicked(t); };
    const Count medis = [](const dm::StoreManager& s) { return s.GetMediPackCount(); };
    const Count missiles = [](const dm::StoreManager& s) { return s.GetMissileCount(); };
    const Count airs = [](const dm::StoreManager& s) { return s.GetAirStrikeCount(); };
    struct Case {
        int coins, tier;
        Buy buy;
        Count count;
        int coinsAfter, countAfter;
        bool poor;
    };
    // The pairs straddle a price: 800 coins buy the third medic tier and leave 0, while 799 are
    // refused and stay whole. In the last row 1000 - 500 = 500 coins remain beside 3 air strikes.
    const Case cases[] = {
        {800, 2, medi, medis, 0, 5, false},        {799, 2, medi, medis, 799, 0, true},
        {150, 0, missile, missiles, 50, 1, false}, {99, 0, missile, missiles, 99, 0, true},
        {1000, 1, air, airs, 500, 3, false},
    };
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        // A poor case leaves screen 5 open, so each case starts from screen 1 again.
        ui->MainScreenitemClicked(1);
        inv->addCoins(c.coins);
        c.buy(*ui, c.tier);
        EXPECT_EQ(inv->GetTotalCoinsCount(), c.coinsAfter) << c.coins << " tier " << c.tier;
        EXPECT_EQ(c.count(*inv), c.countAfter) << c.coins << " tier " << c.tier;
        EXPECT_EQ(shown(5), c.poor) << c.coins << " tier " << c.tier;
        EXPECT_EQ(ui->storeScreenId, c.poor ? 5 : 1);
    }
}

// The balance runs 700, 300, 300, 100, 100. Equipping tier 0 does not undo the purchase of tier 1,
// so going back to it costs nothing; tier 2 fails because 600 exceeds the 100 left.
TEST_F(StoreScreensTest, ArmourIsBoughtOnceThenEquippedFree) {
    inv->addCoins(700);
    ui->ArmourPackClicked(1);  // 400
    EXPECT_EQ(inv->GetTotalCoinsCount(), 300);
    EXPECT_EQ(inv->GetSelectedArmour(), 1);
    ui->ArmourPackClicked(1);  // the equipped tier: nothing
    EXPECT_EQ(inv->GetTotalCoinsCount(), 300);
    ui->ArmourPackClicked(0);  // 200
    EXPECT_EQ(inv->GetTotalCoinsCount(), 100);
    ui->ArmourPackClicked(1);  // bought before: free
    EXPECT_EQ(inv->GetTotalCoinsCount(), 100);
    EXPECT_EQ(inv->GetSelectedArmour(), 1);
    ui->ArmourPackClicked(2);  // 600, not covered
    EXPECT_TRUE(shown(5));
    EXPECT_FALSE(inv->isArmourPurchased(2));
}

// Back means two things: from the not-enough-coins screen it returns to the screen that was open
// before, here 3, and from a pack screen it goes to 1. The id and the visible screen must move
// together.
TEST_F(StoreScreensTest, BackReturnsFromTheNotEnoughScreenAndResetsToTheMainScreen) {
    ui->MainScreenitemClicked(3);
    ui->notEnoughCoins();
    ui->BackClicked();
    EXPECT_EQ(ui->storeScreenId, 3);
    EXPECT_TRUE(shown(3));
    ui->BackClicked();  // from a pack screen: main screen selected for the next opening
    EXPECT_EQ(ui->storeScreenId, 1);
    EXPECT_TRUE(shown(1));
}
