// The weapon upgrade screen: its price file, buying levels for coins, the not-enough-coins
// panel, paging the guns, the bars and the showcase, and a bought damage level reaching the
// battle's bullets.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ads/IntegrationManager.h"
#include "app/GameSession.h"
#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "frontend/UIScreensHandler.h"
#include "infantry/EnemyHealth.h"
#include "platform/TempDir.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "scenes/WeaponsUpgradeScene.h"
#include "store/StoreWeaponUiController.h"
#include "store/WeaponHandler.h"
#include "store/WeaponPrices.h"
#include "support/GameFixture.h"
#include "support/RunGame.h"

namespace {

using dm::StoreWeaponUiController;
using dm::WeaponHandler;

// The whole shipped file must parse without a fault, and only the first two guns are held to the
// battle's damage levels. The message with faults.front() is evaluated only when the assertion
// fails, so the empty list of a sound file is never read from.
TEST(WeaponPrices, TheShippedFileIsSoundAndNoDamageLevelPassesWhatTheBattleKnows) {
    std::vector<std::string> faults;
    const dm::WeaponPriceFile f =
        dm::WeaponPriceReader::read(dm::WeaponPriceReader::defaultPath(), &faults);
    ASSERT_TRUE(faults.empty()) << faults.front();
    ASSERT_GE(f.guns.size(), 2u);
    // The battle knows damage levels 1 to 3 of the machine gun and the rocket launcher; a
    // fourth would fall back to the level-0 damage.
    for (size_t g = 0; g < 2; ++g) {
        EXPECT_LE(f.guns[g].Damage.size(), 3u) << g;
        // Damage holds one price per level, so its size is the top level. Each level must hit
        // strictly harder than the one below: three prices check 1 against 0, 2 against 1 and 3
        // against 2. An empty list passes without a comparison.
        for (int level = 1; level <= int(f.guns[g].Damage.size()); ++level)
            EXPECT_GT(dm::EnemyHealth::machineGunDamageAt(level),
                      dm::EnemyHealth::machineGunDamageAt(level - 1));
    }
}

TEST(WeaponPrices, FaultsAreNamedWithTheirPlaceAndNothingIsBuilt) {
    // The members of one sound gun without their braces, so a case can append a key or a second
    // "guns" list to otherwise good text.
    const std::string gun =
        R"("name": "G", "model": "machinegun", "Damage": [1], "Critical": [], "Accuracy": [])";
    struct Case {
        std::string text, fault;
    };
    // Each text is meant to fail for one reason, and the expected fault gives the place as a path
    // such as guns[0].Damage[0]. 4294967297 is 2^32 + 1, which cut down to 32 bits would become a
    // plausible price of 1, so the number itself has to turn up in the fault.
    const Case cases[] = {
        {"{\"guns\": [{" + gun + ", \"Colour\": 1}]}", "guns[0].Colour: unknown"},
        {R"({"guns": [{"name": "G", "model": "laser", "Damage": [], "Critical": [], "Accuracy": []}]})",
         "guns[0].model"},
        {R"({"guns": [{"name": "G", "model": "machinegun", "Damage": [-5], "Critical": [], "Accuracy": []}]})",
         "guns[0].Damage[0]: -5 is not within"},
        {R"({"guns": [{"name": "G", "model": "machinegun", "Damage": [1.5], "Critical": [], "Accuracy": []}]})",
         "guns[0].Damage[0]: not a whole number"},
        {R"({"guns": [{"name": "G", "model": "machinegun", "Damage": [1,1,1,1,1,1,1], "Critical": [], "Accuracy": []}]})",
         "guns[0].Damage: 7 entries, at most 6"},
        {R"({"guns": [{"name": "G", "model": "machinegun", "Damage": [4294967297], "Critical": [], "Accuracy": []}]})",
         "4294967297"},
        {R"({"guns": [{"name": "G", "model": "machinegun", "Critical": [], "Accuracy": []}]})",
         "Damage"},
        {"{\"guns\": [{" + gun + "}], \"guns\": []}", "guns"},
        {R"({"guns": []})", "guns: no gun to show"},
        {R"({"guns": [7]})", "guns[0]"},
        {"[1, 2]", "not a JSON object"},
        {"{\"guns\": [", "not a JSON price file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> faults;
        const dm::WeaponPriceFile f = dm::WeaponPriceReader::parse(c.text, "w.json", &faults);
        // This has to be fatal, because the next lines read faults.front().
        ASSERT_FALSE(faults.empty());
        EXPECT_NE(faults.front().find(c.fault), std::string::npos) << faults.front();
        // rfind with position 0 matches only at the very start, so this asks whether the fault
        // begins with the file name handed to parse.
        EXPECT_EQ(faults.front().rfind("w.json: ", 0), 0u) << faults.front();
        // One bad entry rejects the file as a whole; no half-read gun may come back.
        EXPECT_TRUE(f.guns.empty());
    }
    // The unchanged fragment parses cleanly, which shows that the faults above come from what each
    // case altered and not from the fragment.
    std::vector<std::string> faults;
    EXPECT_EQ(
        dm::WeaponPriceReader::parse("{\"guns\": [{" + gun + "}]}", "w.json", &faults).guns.size(),
        1u);
    EXPECT_TRUE(faults.empty());
    // The same list is used again while still empty, so a size of one means that a file that
    // cannot be opened gives exactly one fault.
    dm::WeaponPriceReader::read("no/such/weapons.json", &faults);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("cannot open"), std::string::npos);
}

// Loads no scene, unlike WeaponScreen, because its test builds the camera, canvas and screen
// itself.
struct HostedWeaponScreen : GameFixture {};

// The scene as the game loads it, with the handler's price tables replaced by the test's.
struct WeaponScreen : GameFixture {
    // Both pointers are looked up once in SetUp and not refreshed. A test that loads the scene
    // again, as the tutorial test does, has to go through find() instead.
    StoreWeaponUiController* ui = nullptr;
    WeaponHandler* handler = nullptr;

    // The base SetUp comes first, since it creates the world and the empty settings store. The
    // tutorial is marked as seen before the scene loads, so that it stays out of the way of tests
    // that let seconds pass.
    void SetUp() override {
        GameFixture::SetUp();
        eng::Prefs::SetInt(dm::keys::ShownWeaponTutorial, 1);
        world->loadSceneNow("WeaponsUpgrade");
        frames(2);
        ui = eng::FindObjectOfType<StoreWeaponUiController>();
        handler = eng::FindObjectOfType<WeaponHandler>();
        ASSERT_TRUE(ui && handler);
        ASSERT_EQ(handler->TotalGuns.size(), 2u);
        // Entry i is the price of going from level i to i + 1, so gun 0 costs 300, then 600, and
        // tops out at level 2. The scene is already running with the shipped prices, so
        // UpdatePrices has to follow. Gun 1 keeps its own table.
        handler->UpdateAmoPrices[0].Damage = {300, 600};
        ui->UpdatePrices();
    }
    // Returns the first live object of that name. Objects waiting to be destroyed are skipped, so
    // a leftover cannot stand in for its successor. Without a match it records a failure and
    // returns null, which tap() checks before use.
    eng::GameObject* find(const std::string& name) {
        for (auto& o : world->objects())
            if (o->name == name && !o->destroyPending()) return o.get();
        ADD_FAILURE() << "no " << name;
        return nullptr;
    }
    // Presses a button only if it and its parents are active, as a player could, then runs one
    // frame so the effects can show. A failed ASSERT here leaves only tap(); the calling test
    // carries on.
    void tap(const std::string& button) {
        eng::GameObject* go = find(button);
        ASSERT_TRUE(go && go->activeInHierarchy()) << button << " is not on screen";
        go->GetComponent<eng::UIButton>()->invokeClick();
        frames(1);
    }
    std::string text(const std::string& name) {
        return find(name)->GetComponent<eng::UIText>()->text;
    }
    int coins() { return eng::Prefs::GetInt(dm::keys::TotalCoins, 0); }
};

TEST_F(WeaponScreen, BuyingDamageTakesItsPriceUntilTheTopLevelHidesThePrice) {
    eng::Prefs::SetInt(dm::keys::TotalCoins, 1000);
    ui->Start();  // the coin label as the screen opens with this balance
    EXPECT_EQ(text("Coins"), "1000");
    EXPECT_EQ(text("DamagePriceText"), "300");
    EXPECT_EQ(handler->GetCurrent_DamagePrice(), 300);

    // 1000 - 300 leaves 700, the stored level becomes 1, and the label moves on to the second
    // price.
    tap("BuyDamage");
    EXPECT_EQ(coins(), 700);
    EXPECT_EQ(eng::Prefs::GetInt("Guns_0_Damage"), 1);
    EXPECT_EQ(text("Coins"), "700");
    EXPECT_EQ(text("DamagePriceText"), "600");
    EXPECT_EQ(ui->showDamagePrice, 600);

    // 700 - 600 leaves 100. Level 2 equals the number of prices, so there is no next one and the
    // price getter answers -1.
    tap("BuyDamage");
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(eng::Prefs::GetInt("Guns_0_Damage"), 2);
    EXPECT_EQ(handler->GetCurrent_DamagePrice(), -1);
    EXPECT_FALSE(find("DamagePrice")->activeSelf()) << "no price, no buy button at the top";
    // A press that still reaches the handler at the top level sells nothing.
    ui->NewDamagePress();
    // The button is hidden by now and tap() would refuse it, so the handler was called directly.
    // Coins and level must stand, and the no-cash panel must stay shut, because a missing price is
    // not a shortage of coins.
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(eng::Prefs::GetInt("Guns_0_Damage"), 2);
    EXPECT_FALSE(find("NoCashPanel")->activeSelf());
    // Other properties and the other gun keep their own levels.
    EXPECT_EQ(eng::Prefs::GetInt("Guns_0_Critical", -1), -1);
    // Reading with a default of -1 tells a key that was never written from one stored as 0.
    EXPECT_EQ(eng::Prefs::GetInt("Guns_1_Damage", -1), -1);
}

TEST_F(WeaponScreen, ExactCoinsBuyAndOneCoinLessOpensTheNoCashPanel) {
    // One below the price of 300. The label is not refreshed, because the purchase goes by the
    // stored balance and not by what the screen shows.
    eng::Prefs::SetInt(dm::keys::TotalCoins, 299);
    tap("BuyDamage");
    EXPECT_TRUE(find("NoCashPanel")->activeSelf());
    EXPECT_EQ(coins(), 299);
    EXPECT_EQ(eng::Prefs::GetInt("Guns_0_Damage", -1), -1);
    tap("NoCashClose");
    EXPECT_FALSE(find("NoCashPanel")->activeSelf());

    // A balance equal to the price has to be enough: 300 - 300 leaves 0 and no panel opens.
    eng::Prefs::SetInt(dm::keys::TotalCoins, 300);
    tap("BuyDamage");
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(eng::Prefs::GetInt("Guns_0_Damage"), 1);
    EXPECT_FALSE(find("NoCashPanel")->activeSelf());
}

TEST_F(WeaponScreen, TheNoCashPanelWithoutAnAdManagerSaysNoVideoAndPaysNothing) {
    // The rest of the test depends on there being no ad manager, so this is checked first.
    ASSERT_EQ(dm::IntegrationManager::Instance(), nullptr);
    eng::Prefs::SetInt(dm::keys::TotalCoins, 10);
    tap("BuyDamage");
    tap("NoCashVideo");
    EXPECT_TRUE(find("NoVideoPanel")->activeSelf());
    EXPECT_EQ(coins(), 10);
    // One press closes both panels, the notice and the no-cash panel beneath it.
    tap("NoVideoOk");
    EXPECT_FALSE(find("NoCashPanel")->activeSelf());
    EXPECT_FALSE(find("NoVideoPanel")->activeSelf());
    // A paid reward adds its coins and shows them at once.
    auto* panel = find("NoCashPanel")->GetComponent<dm::NoCashPanel>();
    // The OK press above closed the panel, so it is opened again before the reward. The reward is
    // 100 coins: 10 + 100 = 110.
    panel->gameObject()->SetActive(true);
    panel->GiveReward();
    EXPECT_EQ(coins(), 110);
    EXPECT_EQ(text("Coins"), "110");
    EXPECT_TRUE(find("CongratsPanel")->activeSelf());
}

TEST_F(WeaponScreen, PagingWrapsRoundAndShowsOneGunWithItsOwnLevels) {
    // Written straight to the settings while gun 0 is on show; paging to gun 1 has to read it
    // afresh.
    eng::Prefs::SetInt("Guns_1_Damage", 2);
    // Counts the active models. A result of 1 shows that the previous gun was hidden as well as
    // the new one shown.
    auto shown = [&] {
        int n = 0;
        for (const auto& g : handler->TotalGuns) n += g->activeSelf();
        return n;
    };
    EXPECT_EQ(text("GunName"), "MACHINE GUN");
    // With two guns, one step back from index 0 has to land on 1 and not on -1.
    tap("Previous");
    EXPECT_EQ(handler->CurrentweaponIndex, 1) << "back from the first gun shows the last";
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(handler->TotalGuns[1]->activeSelf());
    EXPECT_EQ(text("GunName"), "ROCKET LAUNCHER");
    // The 2 is the stored level, the 3 the number of damage prices in this gun's own table.
    EXPECT_EQ(text("DamageLevel"), "Lv 2/3");
    // The damage bar gains 0.65 / 6 per level, so level 2 gives about 0.217. The divisor is a
    // fixed 6 and not the 3 of the label, so equal levels fill equally on both guns.
    EXPECT_FLOAT_EQ(find("DamageFill")->GetComponent<eng::UIImage>()->fillAmount(),
                    2.f * 0.65f / 6.f);
    tap("Next");
    EXPECT_EQ(handler->CurrentweaponIndex, 0) << "on from the last gun shows the first";
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(handler->TotalGuns[0]->activeSelf());
    // Gun 0 was never upgraded, and its table was cut to two prices in SetUp.
    EXPECT_EQ(text("DamageLevel"), "Lv 0/2");
}

TEST_F(WeaponScreen, BarsFillToTheirTopAtTheTopLevels) {
    // These levels lie beyond the two prices of the test's damage table, so the fill follows the
    // stored level and not the price list. For damage, 6 * 0.65 / 6 gives the full 0.65; each bar
    // has a top of its own below 1.
    eng::Prefs::SetInt("Guns_0_Damage", 6);
    eng::Prefs::SetInt("Guns_0_Critical", 7);
    eng::Prefs::SetInt("Guns_0_Accuracy", 8);
    // The levels were written behind the screen's back, so the refresh is asked for by hand.
    ui->refUpdateSliders->UpdateAllLabels();
    EXPECT_FLOAT_EQ(find("DamageFill")->GetComponent<eng::UIImage>()->fillAmount(), 0.65f);
    EXPECT_FLOAT_EQ(find("CriticalFill")->GetComponent<eng::UIImage>()->fillAmount(), 0.7f);
    EXPECT_FLOAT_EQ(find("AccuracyFill")->GetComponent<eng::UIImage>()->fillAmount(), 0.85f);
}

TEST_F(WeaponScreen, SelectingShowsThePropertyAndASecondPressReturnsToRest) {
    eng::Transform* gun = handler->TotalGuns[0]->transform();
    auto* rotate = handler->TotalGuns[0]->GetComponent<dm::GunsRotate>();
    // Positions[0] is the place of rest and Positions[1] the place where damage is presented. The
    // value is copied now, to compare with after the model has gone out and come back.
    const glm::vec3 rest = handler->Positions[0]->position();
    EXPECT_FALSE(find("BuyButton")->activeSelf());

    tap("DamageSelect");
    EXPECT_TRUE(find("DamageHighlight")->activeSelf());
    EXPECT_FALSE(find("CriticalHighlight")->activeSelf());
    EXPECT_TRUE(find("BuyButton")->activeSelf());
    EXPECT_EQ(text("PriceText"), "300");
    // 120 frames of 1/60 s give the model two seconds to arrive, after which place and angle must
    // match to within a thousandth.
    frames(120);
    EXPECT_NEAR(glm::distance(gun->position(), handler->Positions[1]->position()), 0.f, 1e-3f);
    EXPECT_NEAR(rotate->angles().y, 225.f, 1e-3f);
    EXPECT_TRUE(find("BuyButton")->activeSelf()) << "the buy button stays while presenting";

    // Buying from the shown price.
    eng::Prefs::SetInt(dm::keys::TotalCoins, 300);
    // This one button buys whichever property is selected, here damage at the shown 300, which
    // uses up the balance.
    tap("BuyButton");
    EXPECT_EQ(eng::Prefs::GetInt("Guns_0_Damage"), 1);
    EXPECT_EQ(coins(), 0);

    // The same property pressed again clears the selection. The price drops to 0 along with it, so
    // no old price stays behind the hidden button.
    tap("DamageSelect");
    EXPECT_FALSE(find("DamageHighlight")->activeSelf());
    EXPECT_FALSE(find("BuyButton")->activeSelf()) << "the rest view hides the buy button";
    EXPECT_EQ(ui->buyPrice, 0);
    frames(120);
    EXPECT_NEAR(glm::distance(gun->position(), rest), 0.f, 1e-3f);
    EXPECT_NEAR(rotate->angles().x, 0.f, 1e-3f);
    // Hidden once: a buy button brought back by hand stays while the model rests.
    ui->ActiveBuyButton();
    // Hiding has to happen once, on the way back to rest. If it were repeated every frame, the
    // button would be gone again within these five.
    frames(5);
    EXPECT_TRUE(find("BuyButton")->activeSelf());

    // Picking another property moves the highlight there.
    tap("AccuracySelect");
    EXPECT_TRUE(find("AccuracyHighlight")->activeSelf());
    EXPECT_FALSE(find("DamageHighlight")->activeSelf());
    EXPECT_EQ(ui->selectedGunPart, 2);
}

TEST_F(WeaponScreen, TheTutorialShowsAfterTwoSecondsUntilFinishedOnce) {
    // SetUp marked the tutorial as seen, so the key is removed and the scene loaded again to open
    // as on a first visit.
    eng::Prefs::DeleteKey(dm::keys::ShownWeaponTutorial);
    world->loadSceneNow("WeaponsUpgrade");
    // 60 frames are one second, too early for the tutorial. The 70 after them make 130 frames,
    // about 2.17 s, just past the two-second delay.
    frames(60);
    EXPECT_FALSE(find("Tutorial")->activeSelf());
    frames(70);
    ASSERT_TRUE(find("Tutorial")->activeSelf());
    tap("Step1Next");
    EXPECT_FALSE(find("TutorialStep1")->activeSelf());
    // Finishing the last step is what stores the flag, and the flag is what keeps the tutorial
    // away on the next load.
    tap("Step2Done");
    EXPECT_FALSE(find("Tutorial")->activeSelf());
    EXPECT_EQ(eng::Prefs::GetInt(dm::keys::ShownWeaponTutorial), 1);
    world->loadSceneNow("WeaponsUpgrade");
    // Three seconds, well past the delay, so a tutorial that was merely late would be caught.
    frames(180);
    EXPECT_FALSE(find("Tutorial")->activeSelf());
}

// Hosted in another scene (the menu's screen), the showcase has a room and a camera of its own
// that come and go with the screen.
TEST_F(HostedWeaponScreen, TheShowcaseAndThePlayButtonComeAndGoWithTheScreen) {
    // Stands for the host scene's camera. It has to remain the main one even while the showcase
    // adds a second.
    eng::GameObject* cam = eng::GameObject::Create("SceneCamera");
    cam->tag = "MainCamera";
    cam->AddComponent<eng::Camera>();
    eng::GameObject* canvas = eng::GameObject::Create("MenuCanvas");
    canvas->AddComponent<eng::Canvas>();
    eng::GameObject* screen = eng::GameObject::Create("Screen11");
    screen->transform()->SetParent(canvas->transform(), false);
    // The screen is switched off before it is built, so the checks below can tell whether building
    // alone already shows the room or adds a camera.
    screen->SetActive(false);
    StoreWeaponUiController* ui = dm::buildMenuWeaponScreen(screen);
    ASSERT_TRUE(ui);
    frames(2);
    ASSERT_TRUE(ui->showcase && ui->playButton);
    EXPECT_FALSE(ui->showcase->activeSelf()) << "nothing of it shows before the screen does";
    EXPECT_EQ(eng::Camera::allCameras().size(), 1u);

    screen->SetActive(true);
    frames(1);
    EXPECT_TRUE(ui->showcase->activeSelf());
    EXPECT_EQ(eng::Camera::main(), cam->GetComponent<eng::Camera>());
    EXPECT_EQ(eng::Camera::allCameras().size(), 2u);
    EXPECT_FALSE(ui->playButton->activeSelf()) << "play waits for a start from level selection";
    auto* handler = eng::FindObjectOfType<WeaponHandler>();
    // The showcase room lies 500 units below the origin, away from the host scene, and the gun
    // rests 0.8 above its floor height, at -499.2.
    EXPECT_NEAR(handler->TotalGuns[0]->transform()->position().y, -500.f + 0.8f, 1e-3f);
    // Despite its name, this call does not start a battle; it brings the play button up.
    ui->OnPlayButton();
    EXPECT_TRUE(ui->playButton->activeSelf());

    screen->SetActive(false);
    // No frame runs after the screen is switched off, so the room, the button and the extra camera
    // have to go at once and not on a later update.
    EXPECT_FALSE(ui->showcase->activeSelf());
    EXPECT_FALSE(ui->playButton->activeSelf());
    EXPECT_EQ(eng::Camera::allCameras().size(), 1u);
}

// The road from the screen into the battle: a damage level bought here is what the battle's
// bullets take off an armoured enemy.
TEST(WeaponsIntoBattle, ABoughtDamageLevelMakesTheBattlesBulletsHitHarder) {
    // The store is replaced before the session starts, so the test neither reads nor changes real
    // settings and the balance is known.
    eng::Prefs::use(eng::makeMemoryPrefsStore());
    eng::Prefs::SetInt("tutorialCompleted", 1);
    eng::Prefs::SetInt(dm::keys::ShownWeaponTutorial, 1);
    eng::Prefs::SetInt(dm::keys::TotalCoins, 5000);
    dm::SessionOptions o;
    o.scene = "WeaponsUpgrade";
    o.mission = 1;
    o.level = 1;
    o.seed = 3;
    auto session = std::make_unique<dm::GameSession>(o);
    ASSERT_TRUE(session->start(nullptr));
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i) session->step();
    };
    step(5);
    // Clicks the first button of that name that is active together with its parents, and returns
    // whether there was one. The comma expression clicks first and then yields true.
    auto press = [&](const std::string& name) {
        for (auto& go : eng::World::current().objects())
            if (go->name == name && go->activeInHierarchy())
                return go->GetComponent<eng::UIButton>()->invokeClick(), true;
        return false;
    };
    auto* handler = eng::FindObjectOfType<WeaponHandler>();
    ASSERT_TRUE(handler);
    // Read before the purchase, because afterwards the getter answers with the price of the next
    // level. The shipped table is in use here, so the amount is not written into the test.
    const int price = handler->GetCurrent_DamagePrice();
    ASSERT_GT(price, 0);
    ASSERT_TRUE(press("BuyDamage"));
    EXPECT_EQ(eng::Prefs::GetInt("Guns_0_Damage"), 1);
    EXPECT_EQ(eng::Prefs::GetInt(dm::keys::TotalCoins), 5000 - price);

    ASSERT_TRUE(press("Play"));
    // The scene change takes a number of frames. The loop ends on arrival and gives up after 600,
    // so a battle that never opens fails the test and does not hang it.
    for (int i = 0; i < 600 && eng::World::current().activeSceneName() != "Drenmoor"; ++i) step(1);
    ASSERT_EQ(eng::World::current().activeSceneName(), "Drenmoor");
    step(30);

    // An armoured target high above the battlefield, and a bullet of the player's gun at it.
    eng::GameObject* target = eng::GameObject::Create("ArmouredTarget");
    target->tag = "Enemy";
    // Same x and height as the bullet created below and 20 units ahead of it in z, so a straight
    // flight meets the box.
    target->transform()->setPosition({0.f, 500.f, 20.f});
    target->AddComponent<eng::BoxCollider>()->setSize(glm::vec3(2.f));
    auto* hp = target->AddComponent<dm::EnemyHealth>();
    hp->selectedType = dm::EnemyHealth::enemyType::tank;
    hp->health = 2000;
    // The target goes through one frame before the bullet exists.
    step(1);
    eng::Instantiate("bullet_normal", glm::vec3(0.f, 500.f, 0.f));
    step(10);
    const int loss = 2000 - hp->health;
    // Equality also shows that exactly one hit was counted. The comparison after it would catch a
    // damage table in which level 1 is no better than level 0.
    EXPECT_EQ(loss, dm::EnemyHealth::machineGunDamageAt(1));
    EXPECT_GT(loss, dm::EnemyHealth::machineGunDamageAt(0)) << "the upgrade did not reach it";
}

}  // namespace

namespace {

// The screen driven by taps alone, as a player would: buy, run short, close the panel, play.
TEST(WeaponsScript, TapsBuyALevelRunShortOfCoinsAndStartTheBattle) {
    eng::Prefs::use(eng::makeMemoryPrefsStore());
    eng::Prefs::SetInt("tutorialCompleted", 1);
    eng::Prefs::SetInt(dm::keys::ShownWeaponTutorial, 1);
    // Exactly the first shipped price, so the first tap leaves 0 coins and the second has to open
    // the no-cash panel with the level still at 1.
    eng::Prefs::SetInt(dm::keys::TotalCoins, 300);
    dm::SessionOptions o;
    o.scene = "WeaponsUpgrade";
    o.mission = 1;
    o.level = 1;
    o.quitAfter = 30;
    o.scriptText = R"(frames 2
expect.text 300
tap BuyDamage
expect.prefs Guns_0_Damage 1
expect.prefs TotalCoins 0
expect.hidden NoCashPanel
tap BuyDamage
expect.visible NoCashPanel
expect.prefs Guns_0_Damage 1
tap NoCashClose
expect.hidden NoCashPanel
tap Play
scene Drenmoor
quit
)";
    dm::GameSession session(o);
    std::vector<std::string> errors;
    // start() may fail without filling the list, so front() is read only when there is an entry.
    ASSERT_TRUE(session.start(&errors)) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(session.run(), 0);
}

TEST(WeaponsScript, TheBackKeyAndTheBackButtonReturnToTheMenu) {
    // The two scripts differ only in the line that leaves the screen. Each pass gets a new store
    // and a new session, so the first cannot help the second.
    for (const char* back : {"key Escape", "tap Close"}) {
        SCOPED_TRACE(back);
        eng::Prefs::use(eng::makeMemoryPrefsStore());
        eng::Prefs::SetInt(dm::keys::ShownWeaponTutorial, 1);
        dm::SessionOptions o;
        o.scene = "WeaponsUpgrade";
        o.quitAfter = 30;
        o.scriptText = std::string("frames 2\n") + back + "\nscene MainMenu\nquit\n";
        dm::GameSession session(o);
        ASSERT_TRUE(session.start(nullptr));
        EXPECT_EQ(session.run(), 0);
    }
}

}  // namespace

namespace {

// The bot on the weapon screen spends what it can on the damage levels the battle reads and
// then starts the battle; it never buys what the balance does not cover.
TEST(WeaponsBot, BuysTheAffordableDamageLevelsAndPlays) {
    eng::Prefs::use(eng::makeMemoryPrefsStore());
    eng::Prefs::SetInt("tutorialCompleted", 1);
    eng::Prefs::SetInt(dm::keys::TotalCoins, 1000);
    dm::SessionOptions o;
    o.scene = "WeaponsUpgrade";
    o.mission = 1;
    o.level = 1;
    o.seed = 2;
    o.autoplay = true;
    dm::GameSession session(o);
    ASSERT_TRUE(session.start(nullptr));
    // At most 1800 steps, half a minute at 60 steps a second, for the bot to shop and start the
    // battle.
    for (int i = 0; i < 60 * 30 && eng::World::current().activeSceneName() != "Drenmoor"; ++i)
        session.step();
    ASSERT_EQ(eng::World::current().activeSceneName(), "Drenmoor");
    // The shipped prices: 300 and 600 for the machine gun's first two levels, 500 for the
    // rocket launcher's first; 1000 coins buy 300 + 600 and nothing more.
    const dm::WeaponPriceFile f =
        dm::WeaponPriceReader::read(dm::WeaponPriceReader::defaultPath(), nullptr);
    ASSERT_GE(f.guns.size(), 2u);
    // The spending is worked out again from the stored levels: level n means that entries 0 to n -
    // 1 were paid. Levels 2 and 0 give 300 + 600 = 900, which must leave 100 of the 1000 coins.
    int spent = 0, bought = 0;
    for (int g = 0; g < 2; ++g)
        for (int l = 0; l < eng::Prefs::GetInt(dm::keys::gunDamage(g), 0); ++l, ++bought)
            spent += f.guns[size_t(g)].Damage[size_t(l)];
    EXPECT_GE(bought, 1);
    EXPECT_EQ(eng::Prefs::GetInt(dm::keys::TotalCoins), 1000 - spent);
    EXPECT_GE(eng::Prefs::GetInt(dm::keys::TotalCoins), 0);
    // Nothing left that the balance covers.
    const int coins = eng::Prefs::GetInt(dm::keys::TotalCoins);
    for (int g = 0; g < 2; ++g) {
        const int level = eng::Prefs::GetInt(dm::keys::gunDamage(g), 0);
        const auto& t = f.guns[size_t(g)].Damage;
        // The entry at index level is the next price. At the top level there is none, so the check
        // is skipped; otherwise it must exceed what is left, as 500 exceeds 100.
        if (size_t(level) < t.size()) EXPECT_GT(t[size_t(level)], coins) << g;
    }
}

}  // namespace

namespace {

TEST(WeaponsTool, ChecksAPriceFileAndNamesEachFault) {
    game_test::GameRun ok = game_test::runGame({"weapons", "check"});
    EXPECT_EQ(ok.code, 0) << ok.all();
    EXPECT_NE(ok.out.find("sound (2 guns)"), std::string::npos) << ok.out;

    test_files::TempDir dir("weapons");
    const std::string bad = dir.path() + "/w.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // tool opens it. The file holds two faults, a negative price and an unknown key, to show that
    // checking goes on after the first.
    std::ofstream(bad) << R"({"guns": [{"name": "G", "model": "machinegun", "Damage": [-1],
        "Critical": [], "Accuracy": [], "Cost": 3}]})";
    game_test::GameRun r = game_test::runGame({"weapons", "check", bad});
    EXPECT_EQ(r.code, 1) << r.all();
    EXPECT_NE(r.out.find("guns[0].Damage[0]: -1 is not within"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("guns[0].Cost: unknown"), std::string::npos) << r.out;

    // A missing file ends with 1 like a faulty one, while an unknown subcommand ends with 2.
    EXPECT_EQ(game_test::runGame({"weapons", "check", dir.path() + "/missing.json"}).code, 1);
    EXPECT_EQ(game_test::runGame({"weapons", "judge"}).code, 2);
}

}  // namespace

namespace {

// Screen 11 of the menu: the same screen under the menu's top bar. Bought levels take coins
// the menu's bar shows at once; a start from level selection brings up Play, which goes
// through the loading screen into the battle.
TEST(MenuWeaponScreen, BuysUnderTheMenusTopBarAndPlaysThroughTheLoadingScreen) {
    eng::Prefs::use(eng::makeMemoryPrefsStore());
    eng::Prefs::SetInt("tutorialCompleted", 1);
    eng::Prefs::SetInt(dm::keys::ShownWeaponTutorial, 1);
    // The first level costs 300 and leaves 100, too little for the second at 600, so the second
    // tap in the script opens the no-cash panel.
    eng::Prefs::SetInt(dm::keys::TotalCoins, 400);
    dm::SessionOptions o;
    o.scene = "MainMenu";
    o.quitAfter = 60;
    // Play is hidden because the screen was opened from the menu and not from level selection.
    // Escape has to lead back to screen 0 within the menu.
    o.scriptText = R"(wait 0.5
tap newWeaponStore
expect.screen 11
expect.hidden Play
expect.hidden TopBar/Close
tap BuyDamage
expect.prefs Guns_0_Damage 1
expect.prefs TotalCoins 100
expect.text 100
tap BuyDamage
expect.visible NoCashPanel
tap NoCashClose
key Escape
expect.screen 0
)";
    dm::GameSession session(o);
    std::vector<std::string> errors;
    ASSERT_TRUE(session.start(&errors)) << (errors.empty() ? "" : errors.front());
    EXPECT_EQ(session.run(), 0);
}

TEST(MenuWeaponScreen, PlayFromLevelSelectionGoesThroughTheLoadingScreen) {
    eng::Prefs::use(eng::makeMemoryPrefsStore());
    eng::Prefs::SetInt("tutorialCompleted", 1);
    eng::Prefs::SetInt(dm::keys::ShownWeaponTutorial, 1);
    dm::SessionOptions o;
    o.scene = "MainMenu";
    o.mission = 1;
    o.level = 1;
    dm::GameSession session(o);
    ASSERT_TRUE(session.start(nullptr));
    for (int i = 0; i < 30; ++i) session.step();
    auto* screens = eng::FindObjectOfType<dm::UIScreensHandler>();
    ASSERT_TRUE(screens);
    // Sets up by hand what a start from level selection would. The screen is shown before the play
    // button is enabled, as hiding the screen also hides that button.
    screens->isBackFromLevelScreen = true;
    screens->setScreen(dm::screen::WeaponUpgrade);
    screens->EnablePlayButton();
    session.step();
    auto* ui = eng::FindObjectOfType<StoreWeaponUiController>();
    ASSERT_TRUE(ui && ui->playButton && ui->playButton->activeInHierarchy());
    ASSERT_TRUE(ui->showcase && ui->showcase->activeSelf());
    ui->playButton->GetComponent<eng::UIButton>()->invokeClick();
    // Checked before another step runs: the click itself has to switch to the loading screen, and
    // the battle scene follows only in the loop below.
    EXPECT_EQ(screens->screenId, dm::screen::Loading);
    for (int i = 0; i < 600 && eng::World::current().activeSceneName() != "Drenmoor"; ++i)
        session.step();
    EXPECT_EQ(eng::World::current().activeSceneName(), "Drenmoor");
}

}  // namespace
