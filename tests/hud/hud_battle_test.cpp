// The HUD inside a whole headless battle built by the battle scene, driven by taps, keys and
// fingers as a player's: the missile buttons and keys against the launcher's interval and the
// stock, the controller panels against the rig, the map, the silencer and the gun change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "battle/GameSceneController.h"
#include "battle/LevelFile.h"
#include "battle/TestLevelFile.h"
#include "core/GameController.h"
#include "hud/UIController.h"
#include "infantry/RunHandler.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/kits/Minimap.h"
#include "platform/kits/ProjectileLauncher.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiSystem.h"
#include "player/AllGameControllers.h"
#include "player/CameraRider.h"
#include "player/PlayerAnimationHandler.h"
#include "player/WeaponController.h"
#include "store/StoreManager.h"
#include "support/GameFixture.h"

using eng::GameObject;
using nlohmann::json;

namespace {

struct HudBattle : GameFixture {
    battle_test::TempDir dir;
    eng::InputModule* input = nullptr;
    dm::GameSceneController* gsc = nullptr;
    dm::UIController* hud = nullptr;
    dm::AllGameControllers* set = nullptr;
    dm::StoreManager* inv = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        eng::Input::setScreenSize(1920, 1080);
        input = eng::InputModule::find();
    }
    // Enters the battle scene on a level file, runs the set-up and starts the level from the
    // briefing's start button.
    void enter(const json& doc = battle_test::goodFile()) {
        dm::LevelFileReader::setDefaultPath(dir.write("levels.json", doc.dump()));
        eng::Prefs::SetInt("tutorialCompleted", 1);
        dm::createPersistentObjects();
        world->loadSceneNow("Drenmoor");
        run(3.f);
        dm::GameController* gc = dm::GameController::Instance();
        gsc = gc->gameSceneController.get();
        set = gc->refAllController.get();
        inv = gc->storeManager.get();
        hud = eng::FindObjectOfType<dm::UIController>();
        ASSERT_TRUE(gsc && set && inv && hud);
        tap("StartButton");
        run(0.5f);  // touches count a moment after the start
        ASSERT_TRUE(gsc->isGameStarted);
    }
    void run(float seconds) { frames(int(seconds * 60.f + 0.5f)); }
    void tap(const std::string& name) {
        auto found = eng::UiSystem::get().findButtons(
            [&](const eng::UIButton& b) { return b.gameObject()->name == name; });
        ASSERT_EQ(found.size(), 1u) << name;
        EXPECT_TRUE(eng::UiSystem::get().tap(found[0])) << name << " is covered";
        frames(3);
    }
    static bool shown(const eng::Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
    static bool shown(GameObject* g) { return g && g->activeInHierarchy(); }
    // True when a visible button of that name takes a tap.
    static bool tappable(const std::string& name) {
        auto found = eng::UiSystem::get().findButtons([&](const eng::UIButton& b) {
            return b.gameObject()->name == name && b.IsInteractable();
        });
        return found.size() == 1;
    }
    GameObject* controllerObject(int id) const {
        return set->allControllers.at(size_t(id))->gameObject();
    }
    eng::Transform* cameraMount() const {
        GameObject* cam = GameObject::FindWithTag("MainCamera");
        return cam->GetComponent<dm::CameraRider>()->activeMount();
    }
    // Missiles that left since the last call (each launch plays its sound).
    int launched() {
        const auto c = clipsPlayed();
        return int(std::count(c.begin(), c.end(), "missile_launch"));
    }
};

}  // namespace

TEST_F(HudBattle, FastRocketTapsPayOnlyForTheMissilesThatLeave) {
    enter();
    inv->GiveMissile(3 - inv->GetMissileCount());
    launched();
    for (int i = 0; i < 3; ++i) tap("MissileBtn");  // 9 frames, well inside the interval
    EXPECT_EQ(launched(), 1);
    EXPECT_EQ(inv->GetMissileCount(), 2);
    EXPECT_EQ(hud->missilesCountText->text, "2");
    run(0.7f);
    tap("MissileBtn");
    EXPECT_EQ(launched(), 1);
    EXPECT_EQ(inv->GetMissileCount(), 1);
}

TEST_F(HudBattle, TheFKeyFiresOnlyStockMissilesAndThenOffersTheStore) {
    enter();
    inv->GiveMissile(2 - inv->GetMissileCount());
    launched();
    input->pushKey("F", true);
    run(2.f);  // room for four launches at the launcher's rate
    input->pushKey("F", false);
    frames(2);
    EXPECT_EQ(launched(), 2);
    EXPECT_EQ(inv->GetMissileCount(), 0);
    EXPECT_TRUE(shown(hud->storePopUpUI)) << "an empty stock offers the store";
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
}

TEST_F(HudBattle, EveryControllerOfTheRigHasAPanelACameraAndAWayBack) {
    enter();
    ASSERT_EQ(set->allControllers.size(), 5u);
    EXPECT_EQ(set->allControllersCameras.size(), 5u);
    EXPECT_EQ(hud->allControllersUI.size(), 5u);
    EXPECT_EQ(set->getCurrentControllerId(), 1) << "the level's controller";
    EXPECT_TRUE(shown(hud->allControllersUI[1]));
    for (int id = 2; id <= 4; ++id) {
        hud->WeaponSwitcher(id);  // as a bonus pop-up hands a machine over
        frames(2);
        EXPECT_EQ(set->getCurrentControllerId(), id);
        EXPECT_TRUE(shown(controllerObject(id))) << id;
        EXPECT_FALSE(shown(controllerObject(1))) << id;
        EXPECT_TRUE(shown(hud->allControllersUI[size_t(id)])) << id;
        EXPECT_FALSE(shown(hud->allControllersUI[1])) << id;
        EXPECT_TRUE(tappable("MachineFireBtn")) << id;
        ASSERT_NE(cameraMount(), nullptr);
        EXPECT_TRUE(cameraMount()->IsChildOf(controllerObject(id)->transform()))
            << "the camera rides machine " << id;
    }
    hud->WeaponSwitcher(4);  // the active machine's button returns to the character
    frames(2);
    EXPECT_EQ(set->getCurrentControllerId(), 0);
    EXPECT_TRUE(shown(set->mainThirdPerson));
    EXPECT_TRUE(shown(hud->allControllersUI[0]));
    EXPECT_TRUE(tappable("GunChangeBtn"));
    EXPECT_FALSE(tappable("MachineFireBtn"));
}

TEST_F(HudBattle, TheMachinesMissileButtonFiresWithoutStock) {
    enter();
    inv->GiveMissile(-inv->GetMissileCount());
    hud->WeaponSwitcher(3);
    frames(2);
    launched();
    tap("MachineMissileBtn");
    EXPECT_EQ(launched(), 1);
    EXPECT_EQ(inv->GetMissileCount(), 0);
    EXPECT_FALSE(shown(hud->storePopUpUI));
    run(0.7f);
    tap("MachineMissileBtn");
    EXPECT_EQ(launched(), 1);
}

TEST_F(HudBattle, TheMapCoversTheControlsAndFollowsTheMannedWeapon) {
    enter();
    run(0.5f);  // the HUD has picked the machine gun by now
    ASSERT_NE(set->MiniMap.get(), nullptr);
    auto* map = set->MiniMap->GetComponentInChildren<eng::Minimap>(true);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->follow.get(), set->MiniGun.get());
    tap("WeaponSwitchBtn");
    EXPECT_EQ(map->follow.get(), set->RocketLauncher.get());

    tap("MapButton");
    EXPECT_TRUE(shown(hud->Map));
    EXPECT_TRUE(shown(hud->MapBackButton));
    EXPECT_FALSE(shown(hud->TopUiBar));
    for (const char* b : {"AirStrikeBtn", "MissileBtn", "RocketBtn", "centerButton", "PauseButton"})
        EXPECT_FALSE(tappable(b)) << b << " stays reachable under the map";
    tap("MapBackButton");
    EXPECT_FALSE(shown(hud->Map));
    EXPECT_FALSE(shown(hud->MapBackButton));
    for (const char* b : {"AirStrikeBtn", "MissileBtn", "RocketBtn", "centerButton", "PauseButton"})
        EXPECT_TRUE(tappable(b)) << b;
}

TEST_F(HudBattle, TheSilencerCostsAMissileAndRunsFifteenSeconds) {
    enter();
    inv->GiveMissile(-inv->GetMissileCount());
    tap("SilencerBtn");
    EXPECT_TRUE(shown(hud->storePopUpUI)) << "no missile, no silencer";
    EXPECT_EQ(eng::Prefs::GetInt("HasSilencer", -1), 0);
    hud->storePopUpCancel(0);

    inv->GiveMissile(2);
    tap("SilencerBtn");
    EXPECT_EQ(inv->GetMissileCount(), 1);
    EXPECT_EQ(hud->missilesCountText->text, "1");
    EXPECT_EQ(eng::Prefs::GetInt("HasSilencer", -1), 1);
    ASSERT_TRUE(shown(hud->Silencer));
    EXPECT_NEAR(hud->SilencerSlider->value(), 1.f, 0.01f);
    run(7.5f);
    EXPECT_NEAR(hud->SilencerSlider->value(), 0.5f, 0.02f);
    EXPECT_TRUE(eng::FindObjectOfType<dm::RunHandler>()->IsSilencer);
    run(7.7f);
    EXPECT_FALSE(shown(hud->Silencer));
    EXPECT_FALSE(hud->IsSilencer);
    EXPECT_EQ(eng::Prefs::GetInt("HasSilencer", -1), 0);
}

TEST_F(HudBattle, TheGunChangeButtonSwapsTheCharactersTwoGunsAndTheShownOneFires) {
    enter();
    hud->WeaponSwitcher(1);  // back to the character
    frames(2);
    ASSERT_EQ(hud->guns.size(), 2u);
    GameObject* rifle = hud->guns[0].get();
    GameObject* pistol = hud->guns[1].get();
    EXPECT_TRUE(shown(rifle));
    EXPECT_FALSE(shown(pistol));
    tap("GunChangeBtn");
    EXPECT_FALSE(shown(rifle));
    EXPECT_TRUE(shown(pistol));
    EXPECT_EQ(hud->playerAnimator->currentGunId, 1);
    auto* pistolGun = pistol->GetComponentInChildren<eng::ProjectileLauncher>();
    ASSERT_NE(pistolGun, nullptr);
    hud->ButtonClicks("FireDown");
    frames(2);
    hud->ButtonClicks("FireUp");
    EXPECT_FALSE(pistolGun->lastShot().empty()) << "the shown gun fires";
    tap("GunChangeBtn");
    EXPECT_TRUE(shown(rifle));
    EXPECT_FALSE(shown(pistol));
}
