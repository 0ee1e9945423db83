// The battle HUD built by its scene builder: gauges, consumable buttons, grenades, armour,
// position markers, read-outs, controller panels and the pause rule, through the HUD's own
// operations and through taps on its buttons.
#include <functional>
#include <memory>
#include <string>

#include "battle/GameSceneController.h"
#include "battle/LevelDescriptionPanel.h"
#include "core/GameController.h"
#include "hud/UIController.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/kits/ProjectileLauncher.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiSystem.h"
#include "player/AllGameControllers.h"
#include "player/WeaponController.h"
#include "scenes/BattleHud.h"
#include "store/StoreManager.h"
#include "support/GameFixture.h"

using eng::GameObject;
using eng::Prefs;
using eng::Time;

namespace {

// The HUD alone, without a battle scene. set, turret and battle stay null unless a test calls
// withControllers() or withBattle(), and those calls come before build() so that the HUD finds the
// objects in its first frame.
struct HudTest : GameFixture {
    eng::InputModule* input = nullptr;
    dm::StoreManager* inv = nullptr;
    dm::UIController* hud = nullptr;
    dm::AllGameControllers* set = nullptr;
    dm::WeaponController* turret = nullptr;
    dm::GameSceneController* battle = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        eng::Input::setScreenSize(1920, 1080);
        input = eng::InputModule::find();
        inv = GameObject::Create("StoreManager")->AddComponent<dm::StoreManager>();
    }
    // A controller set whose controller 1 is a turret with free missiles and a missile slot
    // that fires on every call (only the HUD's side is under test).
    void withControllers(int freeMissiles) {
        GameObject* rig = GameObject::Create("AllGameControllers");
        set = rig->AddComponent<dm::AllGameControllers>();
        GameObject* t = GameObject::Create("Turret");
        turret = t->AddComponent<dm::WeaponController>();
        // The template adds nothing to the missile; it gives the launcher a name it can launch.
        world->registerTemplate("test_missile", [](GameObject&) {});
        GameObject* slot = GameObject::Create("MissileSlot");
        auto* launcher = slot->AddComponent<eng::ProjectileLauncher>();
        launcher->projectile = "test_missile";
        // With no interval and endless ammunition the launcher has no reason of its own to hold a
        // missile back, so the counts below show the HUD's decisions.
        launcher->fireInterval = 0.f;
        launcher->infiniteAmmo = true;
        turret->WeaponLists = {slot};
        turret->initialMissileCount = freeMissiles;
        // The index is the controller's id, so the turret needs an empty place before it to become
        // number 1.
        set->allControllers = {nullptr, turret};
        set->currentcontrollerId = 1;
    }
    // The battle controller on an inactive object: its flags are set by the test.
    void withBattle() {
        GameObject* g = GameObject::Create("GameSceneController");
        // Deactivated before the component is added, so the battle controller does not start
        // running a battle of its own.
        g->SetActive(false);
        battle = g->AddComponent<dm::GameSceneController>();
        dm::GameController::Instance()->gameSceneController = battle;
    }
    void build(float firstFrame = 1.f / 60.f) {
        hud = dm::buildBattleHud()->GetComponent<dm::UIController>();
        frames(1, firstFrame);
        // Set again after the first frame, so that a test starts on controller 1 whatever that
        // frame selected.
        if (set) set->currentcontrollerId = 1;
    }
    static std::string textOf(const eng::Ref<eng::UIText>& t) { return t ? t->text : "<none>"; }
    static bool shown(const eng::Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
    eng::UIButton* button(const std::string& name) {
        GameObject* g = GameObject::Find(name);
        return g ? g->GetComponent<eng::UIButton>() : nullptr;
    }
    void tap(const std::string& name) {
        eng::UIButton* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(eng::UiSystem::get().tap(b)) << name << " is covered";
        frames(3);
    }
};

}  // namespace

TEST_F(HudTest, HeldFireFillsTheHeatGaugeTowardsRedAndReleaseCoolsIt) {
    build();
    eng::UIImage* gauge = hud->ref_machineGunHeater.get();
    ASSERT_NE(gauge, nullptr);
    frames(1);
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.f) << "a cool gun shows no heat";
    // Kept for comparison: heat is judged by how far red exceeds green, so the test does not
    // depend on exact colours.
    const glm::vec4 coolColour = gauge->color;
    hud->ButtonClicks("FireDown");
    // The two limits fit a loss of about 0.008 a frame: 122 frames leave 0.024, and one more
    // leaves 0.016, which is under the threshold of 0.02.
    frames(122);
    EXPECT_GT(hud->gunCharge, 0.02f) << "still firing after 122 frames";
    EXPECT_NEAR(gauge->fillAmount(), 1.f - hud->gunCharge, 1e-5f);
    EXPECT_GT(gauge->color.x - gauge->color.y, coolColour.x - coolColour.y) << "redder when hot";
    frames(1);
    EXPECT_LE(hud->gunCharge, 0.02f) << "overheated on the 123rd frame";
    // Twenty more frames would take the charge below zero without a floor.
    frames(20);
    EXPECT_FLOAT_EQ(hud->gunCharge, 0.f) << "the charge saturates at 0";
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 1.f) << "an overheated gun's gauge is full";
    hud->ButtonClicks("FireUp");
    // Ten frames at 0.012 bring the charge to 0.12, and the gauge shows the rest, 0.88.
    frames(10);
    EXPECT_NEAR(hud->gunCharge, 0.12f, 1e-4f) << "0.012 a frame";
    EXPECT_NEAR(gauge->fillAmount(), 0.88f, 1e-4f);
    // 84 frames of cooling would add up to 1.008, so this also shows that the charge stops at 1.
    frames(74);
    EXPECT_FLOAT_EQ(hud->gunCharge, 1.f);
    EXPECT_FLOAT_EQ(gauge->fillAmount(), 0.f);
}

TEST_F(HudTest, TheMissileLoaderTakes67FramesAndOnlyACompletedLoadFires) {
    withControllers(2);
    build();
    eng::UIImage* loader = hud->ref_missileGunLoader.get();
    ASSERT_NE(loader, nullptr);
    // shown() looks at the parents too, so the turret's panel has to be active before its buttons
    // can count as shown.
    hud->allControllersUI[1]->SetActive(true);
    hud->SwitchWeapon();  // the rocket button with its loader takes the fire button's place
    EXPECT_TRUE(shown(hud->RocketBtn));
    EXPECT_FALSE(shown(hud->FireBtn));
    hud->RocketFiredFormLimited();  // the first press only starts loading
    EXPECT_EQ(turret->initialMissileCount, 2);
    // One frame short of a full load: the loader is still up and a press must not launch. The
    // frame after the press completes it.
    frames(66);
    EXPECT_TRUE(loader->gameObject()->activeSelf());
    EXPECT_FALSE(hud->isMissileLoaded);
    hud->RocketFiredFormLimited();  // while loading: no launch
    EXPECT_EQ(turret->initialMissileCount, 2);
    frames(1);
    EXPECT_TRUE(hud->isMissileLoaded);
    EXPECT_FALSE(loader->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(loader->fillAmount(), 0.f);
    // Now the press launches: the free missiles go from 2 to 1 and the loader comes up again.
    hud->RocketFiredFormLimited();
    EXPECT_EQ(turret->initialMissileCount, 1);
    EXPECT_TRUE(loader->gameObject()->activeSelf()) << "every press starts a new load";
}

TEST_F(HudTest, LimitedMissilesSpendTheFreeOnesThenOpenTheStore) {
    withControllers(2);
    build();
    // Sets the flag by hand to skip the 67 frames of loading, which have their own test.
    hud->isMissileLoaded = true;
    // Two free missiles: the first call leaves 1, the second 0, and the third finds none and opens
    // the store.
    hud->checkAvailableRocketsWithInitialCount();
    EXPECT_EQ(textOf(hud->limitedMissilesCountText), "1");
    hud->checkAvailableRocketsWithInitialCount();
    EXPECT_EQ(turret->initialMissileCount, 0);
    // The stock was empty and stays so: the free missiles were not charged to it.
    EXPECT_EQ(inv->GetMissileCount(), 0);
    EXPECT_FALSE(shown(hud->storePopUpUI));
    hud->checkAvailableRocketsWithInitialCount();
    EXPECT_TRUE(shown(hud->storePopUpUI));
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_EQ(textOf(hud->limitedMissilesCountText), "0");
    // With the free ones gone, stock missiles are used one by one.
    hud->storePopUpCancel(0);
    inv->GiveMissile(1);
    hud->checkAvailableRocketsWithInitialCount();
    EXPECT_EQ(inv->GetMissileCount(), 0);
    // The clock still runs, so the stock missile was used without the store opening again.
    EXPECT_EQ(Time::timeScale(), 1.f);
}

TEST_F(HudTest, EmptyStockButtonsOpenTheStorePopUpAndFullOnesUseOne) {
    // No free missiles on the turret, so the buttons depend on the stock alone.
    withControllers(0);
    build();
    struct Case {
        const char* button;
        std::function<void(dm::StoreManager&)> giveTwo;
        eng::UIText* label;
    };
    // The table takes its labels from the HUD, so it can be made only after build().
    const Case cases[] = {
        {"MissileBtn", [](dm::StoreManager& s) { s.GiveMissile(2); }, hud->missilesCountText.get()},
        {"MediPackBtn", [](dm::StoreManager& s) { s.GiveMediPack(2); }, hud->mediPackCount.get()},
        {"AirStrikeBtn", [](dm::StoreManager& s) { s.GiveAirStrike(2); },
         hud->airStrikeCountText.get()},
    };
    hud->allControllersUI[1]->SetActive(true);
    for (const Case& c : cases) {
        tap(c.button);
        EXPECT_TRUE(shown(hud->storePopUpUI)) << c.button;
        EXPECT_EQ(Time::timeScale(), 0.f) << c.button;
        // Closing the pop-up also starts the clock again; otherwise the next case would begin with
        // the game stopped.
        tap("StorePopUpCancel");
        EXPECT_FALSE(shown(hud->storePopUpUI)) << c.button;
        EXPECT_EQ(Time::timeScale(), 1.f) << c.button;
        c.giveTwo(*inv);
        // The gift goes straight to the store manager, so the labels are refreshed before they are
        // read.
        hud->UpdateAllLabels();
        EXPECT_EQ(c.label->text, "2") << c.button;
    }
    // Missiles and medi-packs are taken by the HUD; the air strike takes its own count.
    tap("MissileBtn");
    EXPECT_EQ(inv->GetMissileCount(), 1);
    EXPECT_EQ(textOf(hud->missilesCountText), "1");
    tap("MediPackBtn");
    EXPECT_EQ(inv->GetMediPackCount(), 1);
    EXPECT_FALSE(shown(hud->storePopUpUI));
    EXPECT_TRUE(hud->activeMissileStore) << "set by the air strike asked for with none";
}

TEST_F(HudTest, GrenadesNeedMoreThanTwoSecondsBetweenThrowsAndStartAtFive) {
    // 40 in the preferences against the 5 expected below: the HUD starts from its own number.
    Prefs::SetInt("Gernades", 40);
    build(0.25f);  // whole quarter seconds keep the game clock exact
    EXPECT_EQ(textOf(hud->gernadesCount), "5") << "not taken from the inventory";
    // Steps forward until the time is reached and does nothing when it has already passed. The
    // tiny margin stops a rounding error from costing one frame too many.
    auto at = [&](double t) {  // runs frames of 0.25 s up to game time t
        while (Time::timeAsDouble() + 1e-9 < t) world->frame(0.25f);
    };
    hud->ButtonClicks("GernadeFired");  // the first frame counts as the last throw
    EXPECT_EQ(hud->gernadesVal, 5);
    // 2.25 s is the first step of a quarter second past the limit of two.
    at(hud->gernadePressTime + 2.25);
    hud->ButtonClicks("GernadeFired");
    EXPECT_EQ(hud->gernadesVal, 4);
    const float thrown = hud->gernadePressTime;
    at(thrown + 1.0);
    hud->ButtonClicks("GernadeFired");
    at(thrown + 2.0);
    // Makes sure the press below falls exactly on the limit, since the rule is more than two
    // seconds and not at least two.
    ASSERT_FLOAT_EQ(Time::time() - thrown, 2.f);
    hud->ButtonClicks("GernadeFired");  // exactly two seconds: still too soon
    EXPECT_EQ(hud->gernadesVal, 4);
    at(thrown + 2.25);
    // The refused presses at 1 and 2 seconds did not restart the wait, or this one would be
    // refused as well.
    hud->ButtonClicks("GernadeFired");
    EXPECT_EQ(hud->gernadesVal, 3);
    EXPECT_EQ(textOf(hud->gernadesCount), "3");
    hud->gernadesVal = 0;
    // The wait is long enough, so the empty count alone must stop the throw, and it must not go
    // below 0.
    at(Time::time() + 2.5);
    hud->ButtonClicks("GernadeFired");
    EXPECT_EQ(textOf(hud->gernadesCount), "0");
}

TEST_F(HudTest, ArmourCapacityFollowsTheSelectedTierAndABigHitUsesItUp) {
    const std::pair<int, float> tiers[] = {{0, 100.f}, {1, 120.f}, {2, 140.f}, {3, 160.f}};
    for (auto [tier, capacity] : tiers) {
        Prefs::SetInt("SelectedArmour", tier);
        // The first tier builds the HUD and the others initialise the same one again, so the
        // capacity has to follow a changed selection as well.
        if (hud)
            hud->initialiseUI();
        else
            build();
        EXPECT_FLOAT_EQ(hud->armourVal, capacity) << tier;
        EXPECT_FLOAT_EQ(hud->remainingArmourValue, capacity) << tier;
    }
    Prefs::SetInt("SelectedArmour", 7);  // an unknown tier keeps the capacity
    hud->initialiseUI();
    EXPECT_FLOAT_EQ(hud->armourVal, 160.f);

    Prefs::SetInt("SelectedArmour", 2);
    hud->initialiseUI();
    // The slider is the filled part; the object that appears and disappears is its parent.
    GameObject* bar = hud->playerArmourSlider->transform()->parent()->gameObject();
    EXPECT_TRUE(hud->playerArmourButton->activeSelf());
    EXPECT_FALSE(bar->activeSelf());
    hud->ButtonClicks("ArmourPressed");
    EXPECT_TRUE(bar->activeSelf());
    EXPECT_FALSE(hud->playerArmourButton->activeSelf());
    EXPECT_EQ(inv->GetSelectedArmour(), -1) << "the armour is used up";
    // Tier 2 holds 140, and 140 less 35 is 105, which is 0.75 of the capacity.
    hud->setArmourHealth(35.f);
    EXPECT_NEAR(hud->playerArmourSlider->GetComponent<eng::UIImage>()->fillAmount(), 0.75f, 1e-5f);
    // 150 is more than the 105 left: the value stops at 0 instead of going negative, and the bar
    // is hidden.
    hud->setArmourHealth(150.f);
    EXPECT_FALSE(bar->activeSelf());
    EXPECT_FLOAT_EQ(hud->remainingArmourValue, 0.f);
}

TEST_F(HudTest, BlinkMarkersBelongToTheirPositionsAndOtherValuesDoNothing) {
    build();
    // The marker is the second child of a position button, so the order of the children matters
    // here.
    auto marker = [](const eng::Ref<GameObject>& b) {
        return b->transform()->children()[1]->gameObject()->activeSelf();
    };
    // The positions are 1 for left, 0 for the centre and -1 for right, and the second argument
    // switches the marker on or off. 5 is none of them, so no marker may light.
    hud->Blinking(5, 1);
    EXPECT_FALSE(marker(hud->leftButton) || marker(hud->centerButton) || marker(hud->rightButton));
    hud->Blinking(-1, 1);
    EXPECT_TRUE(marker(hud->rightButton));
    EXPECT_FALSE(marker(hud->leftButton) || marker(hud->centerButton));
    hud->Blinking(1, 1);
    hud->Blinking(0, 1);
    // Warnings are independent: lighting one marker leaves the others as they are.
    EXPECT_TRUE(marker(hud->leftButton) && marker(hud->centerButton));
    hud->ChangePosition(1);  // moving there stops its warning
    EXPECT_FALSE(marker(hud->leftButton));
    hud->Blinking(-1, 0);
    EXPECT_FALSE(marker(hud->rightButton));
}

TEST_F(HudTest, EachPositionRowBlinksTheButtonOfItsNameAndThatButtonMovesThereWhenTapped) {
    withBattle();
    build();
    hud->allControllersUI[1]->SetActive(true);  // the turret's panel holds the positions
    // The rows are read from the game's own table, so a row whose name and value do not belong
    // together fails here.
    for (const dm::FiringPositionRow& row : dm::kFiringPositions) {
        GameObject* b = GameObject::Find(row.button);
        ASSERT_NE(b, nullptr) << row.button;
        hud->Blinking(row.value(), 1);
        EXPECT_TRUE(b->transform()->children()[1]->gameObject()->activeSelf()) << row.button;
        hud->Blinking(row.value(), 0);
    }
    // Row 0 comes last, after two moves to other places, so its check does not rest on where the
    // battle began.
    for (const dm::FiringPositionRow& row :
         {dm::kFiringPositions[1], dm::kFiringPositions[2], dm::kFiringPositions[0]}) {
        tap(row.button);
        EXPECT_EQ(battle->CurrentPlayerPos, row.value()) << row.button;
    }
}

TEST_F(HudTest, ReadOutsShowWhatTheBattlePushes) {
    build();
    hud->setCountOfTargets(3, 10);
    EXPECT_EQ(textOf(hud->targetsKilled), "3 / 10");
    EXPECT_FLOAT_EQ(hud->targetsSlider->value(), 0.3f);
    hud->UpdateMissionStatusMine(3, 10);
    EXPECT_EQ(textOf(hud->missionNumeric), "3/10");
    hud->setTime(" 00 : 45");
    EXPECT_EQ(textOf(hud->gameTime), " 00 : 45");
    hud->showCoinsCount(120);
    EXPECT_EQ(textOf(hud->coinsCount), "120");
    frames(1);
    EXPECT_TRUE(eng::UiSystem::get().isTextVisible("3 / 10"));

    eng::UIImage* health = hud->playerHealthSlider->GetComponent<eng::UIImage>();
    // 50 of 200 fills a quarter of the bar.
    hud->setHealth(50.f, 200.f);
    EXPECT_FLOAT_EQ(health->fillAmount(), 0.25f);
    hud->SetRisingHealth(200.f, 200.f);
    // Taken at once, this would drop the bar to 0.05, so a fill above 0.25 in the next frame shows
    // that it was ignored.
    hud->setHealth(10.f, 200.f);  // ignored while easing
    frames(1);
    EXPECT_GT(health->fillAmount(), 0.25f);
    frames(120);
    EXPECT_FLOAT_EQ(health->fillAmount(), 1.f);
    EXPECT_FALSE(hud->IsFillBar);
}

TEST_F(HudTest, PressingTheActiveControllerReturnsToTheCharacter) {
    withControllers(0);
    build();
    std::vector<eng::Ref<GameObject>> panels;
    for (int i = 0; i < 4; ++i) panels.push_back(GameObject::Create("Panel" + std::to_string(i)));
    // Four bare objects stand in for the panels, so activeSelf shows directly which one the HUD
    // chose.
    hud->allControllersUI = panels;
    set->currentcontrollerId = 2;
    hud->WeaponSwitcher(2);
    EXPECT_TRUE(panels[0]->activeSelf());
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(panels[size_t(i)]->activeSelf()) << i;
    // Set again by hand, so that the second press also starts from controller 2, whatever the
    // first one left there.
    set->currentcontrollerId = 2;
    hud->WeaponSwitcher(3);
    EXPECT_TRUE(panels[3]->activeSelf());
    EXPECT_FALSE(panels[0]->activeSelf());
}

TEST_F(HudTest, PauseOnlyWorksWhileTheLevelRuns) {
    // The camera with its listener is made before the HUD, so that the HUD can find it while it is
    // being built.
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<eng::AudioListener>();
    withBattle();
    build();
    hud->ButtonClicks("Pause");
    EXPECT_FALSE(shown(hud->pauseUI)) << "before the start";
    // The flags are changed one step at a time: not started, started and lost, started and won.
    // Each of these must refuse the pause, and started alone must allow it.
    battle->isGameStarted = true;
    battle->isGameOver = true;
    hud->ButtonClicks("Pause");
    EXPECT_FALSE(shown(hud->pauseUI)) << "after a loss";
    battle->isGameOver = false;
    battle->isGameCompleted = true;
    hud->ButtonClicks("Pause");
    EXPECT_FALSE(shown(hud->pauseUI)) << "after a win";
    EXPECT_EQ(Time::timeScale(), 1.f);

    battle->isGameCompleted = false;
    tap("PauseButton");
    EXPECT_TRUE(shown(hud->pauseUI));
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_TRUE(hud->IsPause);
    EXPECT_FALSE(hud->MainCamera->enabled()) << "the camera's ears are off while paused";
    tap("ResumeButton");
    EXPECT_FALSE(shown(hud->pauseUI));
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_FALSE(hud->IsPause);
    EXPECT_TRUE(hud->MainCamera->enabled());
}

TEST_F(HudTest, TheFireButtonFiresOnPressAndStopsOnRelease) {
    build();
    hud->allControllersUI[1]->SetActive(true);
    eng::UIButton* fire = button("FireBtn");
    ASSERT_NE(fire, nullptr);
    // A real finger on the button's centre is used because tap() covers a whole click and could
    // not show the time in between, when the fire is held.
    const glm::vec2 at = eng::RectTransform::of(fire->gameObject())->screenCenter();
    input->pushFinger(3, eng::FingerAction::Down, at.x, at.y);
    frames(2);
    EXPECT_TRUE(hud->isFire);
    frames(10);
    EXPECT_TRUE(hud->isFire) << "held";
    input->pushFinger(3, eng::FingerAction::Up, at.x, at.y);
    frames(2);
    EXPECT_FALSE(hud->isFire);
}

TEST_F(HudTest, TheDragAreaHandsTouchesToTheAim) {
    build();
    dm::GameController* gc = dm::GameController::Instance();
    input->pushFinger(4, eng::FingerAction::Down, 700, 500);  // free battlefield, left of centre
    frames(2);
    EXPECT_TRUE(gc->canTouch);
    // The finger's id is 4, yet both values are 1: the HUD counts the touches on the area and does
    // not pass the id on. Without a touch the index goes back to -1.
    EXPECT_EQ(hud->count, 1);
    EXPECT_EQ(gc->touchIndex, 1);
    input->pushFinger(4, eng::FingerAction::Up, 700, 500);
    frames(2);
    EXPECT_FALSE(gc->canTouch);
    EXPECT_EQ(hud->count, 0);
    EXPECT_EQ(gc->touchIndex, -1);
}

TEST_F(HudTest, TheBriefingStartsTheLevelAndShowsTheControllerPanel) {
    withBattle();
    build();
    hud->ShowDescriptionPanel("Hold the bridge.", 12);
    EXPECT_TRUE(hud->descriptionPanel->gameObject()->activeSelf());
    tap("StartButton");
    EXPECT_FALSE(hud->descriptionPanel->gameObject()->activeSelf());
    // No controller set was made in this test, and the HUD then shows the panel of controller 0.
    EXPECT_TRUE(shown(hud->allControllersUI[0]));
    // The call is still waiting three frames after the tap, so it was scheduled with a delay.
    EXPECT_TRUE(hud->IsInvoking("StartUptxt"));
}
