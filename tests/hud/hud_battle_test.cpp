// The HUD inside a whole headless battle built by the battle scene, driven by taps, keys and
// fingers as a player's: the missile buttons and keys against the launcher's interval and the
// stock, the controller panels against the rig, the map, the silencer and the gun change, and
// the live aim behind the HUD: the drag area's free look, the hand-over between fingers, the
// kick that decays, and the mounted weapons' aim with the compass.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UISlider.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiSystem.h"
#include "player/AllGameControllers.h"
#include "player/CameraRider.h"
#include "player/MouseLooking.h"
#include "player/MouseLookingMachine.h"
#include "player/MouseLookingMachineTovik.h"
#include "player/PlayerAnimationHandler.h"
#include "player/WeaponController.h"
#include "store/StoreManager.h"
#include "support/GameFixture.h"
#include "support/RunGame.h"

using eng::GameObject;
using nlohmann::json;

namespace {

// Tests call enter() first: it fills gsc, hud, set and inv, which stay null until then. They are
// plain pointers into objects the scene made, so the fixture frees none of them.
struct HudBattle : GameFixture {
    battle_test::TempDir dir;
    eng::InputModule* input = nullptr;
    dm::GameSceneController* gsc = nullptr;
    dm::UIController* hud = nullptr;
    dm::AllGameControllers* set = nullptr;
    dm::StoreManager* inv = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        // The finger positions in the tests are pixels on a 1920 by 1080 screen, so the size is
        // fixed before a scene is built.
        eng::Input::setScreenSize(1920, 1080);
        input = eng::InputModule::find();
    }
    // Enters the battle scene on a level file, runs the set-up and starts the level from the
    // briefing's start button.
    void enter(const json& doc = battle_test::goodFile()) {
        // The path and the tutorial flag are set before the persistent objects and the scene
        // exist, so that whatever reads them during the set-up finds the test's values.
        dm::LevelFileReader::setDefaultPath(dir.write("levels.json", doc.dump()));
        eng::Prefs::SetInt("tutorialCompleted", 1);
        dm::createPersistentObjects();
        world->loadSceneNow("Drenmoor");
        // Three seconds make 180 frames for the scene to set itself up. The pointers below are
        // read after that, because they are taken from what the set-up registered in the
        // GameController.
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
    // Adding 0.5 rounds to the nearest frame at 60 a second: 0.7 s gives 42 frames, even if the
    // float product falls just under 42, where a bare int() would cut it to 41.
    void run(float seconds) { frames(int(seconds * 60.f + 0.5f)); }
    // Looks the button up by name in the UI system and taps it there, so a button covered by
    // something else fails the test. The three frames afterwards let the click take effect. The
    // ASSERT returns from the helper, which is why it has to be void.
    void tap(const std::string& name) {
        auto found = eng::UiSystem::get().findButtons(
            [&](const eng::UIButton& b) { return b.gameObject()->name == name; });
        ASSERT_EQ(found.size(), 1u) << name;
        EXPECT_TRUE(eng::UiSystem::get().tap(found[0])) << name << " is covered";
        frames(3);
    }
    // Goes by the whole parent chain: an object that is active itself but sits under a hidden
    // panel counts as not shown, and so does a null reference.
    static bool shown(const eng::Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
    static bool shown(GameObject* g) { return g && g->activeInHierarchy(); }
    // True when a visible button of that name takes a tap.
    static bool tappable(const std::string& name) {
        // This asks without tapping, so the state of the HUD stays as it was. Two matches give
        // false just as none does.
        auto found = eng::UiSystem::get().findButtons([&](const eng::UIButton& b) {
            return b.gameObject()->name == name && b.IsInteractable();
        });
        return found.size() == 1;
    }
    // The index in the list is the controller's id. at() throws on an id the rig does not have
    // instead of reading past the end.
    GameObject* controllerObject(int id) const {
        return set->allControllers.at(size_t(id))->gameObject();
    }
    // A finger moved in even steps, one a frame, as the script's drag does.
    void slide(int finger, glm::vec2 from, glm::vec2 to, int steps) {
        for (int i = 1; i <= steps; ++i) {
            const glm::vec2 p = from + (to - from) * (float(i) / float(steps));
            input->pushFinger(finger, eng::FingerAction::Move, p.x, p.y);
            frames(1);
        }
    }
    // Pitch of a transform's forward axis in degrees (up is positive).
    static float pitchOf(const eng::Transform* t) {
        return glm::degrees(std::asin(glm::clamp(t->forward().y, -1.f, 1.f)));
    }
    // Asks the camera's rider afresh on each call, because the mount changes with the manned
    // weapon. It needs the scene's tagged camera, so it is for use after enter().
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
    // GiveMissile adds to the stock and takes negative amounts, so giving the difference leaves
    // exactly 3 whatever the level started with.
    inv->GiveMissile(3 - inv->GetMissileCount());
    // The result is dropped on purpose: the call uses up the sounds played so far, so the next
    // count starts from zero.
    launched();
    for (int i = 0; i < 3; ++i) tap("MissileBtn");  // 9 frames, well inside the interval
    EXPECT_EQ(launched(), 1);
    EXPECT_EQ(inv->GetMissileCount(), 2);
    EXPECT_EQ(hud->missilesCountText->text, "2");
    // 42 more frames outlast the launcher's interval, so this time the tap launches and takes the
    // stock from 2 to 1.
    run(0.7f);
    tap("MissileBtn");
    EXPECT_EQ(launched(), 1);
    EXPECT_EQ(inv->GetMissileCount(), 1);
}

TEST_F(HudBattle, TheFKeyFiresOnlyStockMissilesAndThenOffersTheStore) {
    enter();
    // Two missiles are fewer than the launches the held key has time for, so what ends the firing
    // is the stock and not the clock.
    inv->GiveMissile(2 - inv->GetMissileCount());
    launched();
    input->pushKey("F", true);
    run(2.f);  // room for four launches at the launcher's rate
    input->pushKey("F", false);
    frames(2);
    EXPECT_EQ(launched(), 2);
    EXPECT_EQ(inv->GetMissileCount(), 0);
    EXPECT_TRUE(shown(hud->storePopUpUI)) << "an empty stock offers the store";
    // The pop-up stops the game clock while it is open.
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
}

TEST_F(HudBattle, EveryControllerOfTheRigHasAPanelACameraAndAWayBack) {
    enter();
    // This one is an ASSERT because the code below indexes the lists by controller id: 0 is the
    // character, 1 the level's turret and 2 to 4 the machines.
    ASSERT_EQ(set->allControllers.size(), 5u);
    EXPECT_EQ(set->allControllersCameras.size(), 5u);
    EXPECT_EQ(hud->allControllersUI.size(), 5u);
    EXPECT_EQ(set->getCurrentControllerId(), 1) << "the level's controller";
    EXPECT_TRUE(shown(hud->allControllersUI[1]));
    for (int id = 2; id <= 4; ++id) {
        // The loop goes straight from machine to machine, without a return to the character in
        // between. An id other than the current one switches to it; the current one's id would
        // switch back to the character.
        hud->WeaponSwitcher(id);  // as a bonus pop-up hands a machine over
        frames(2);
        EXPECT_EQ(set->getCurrentControllerId(), id);
        EXPECT_TRUE(shown(controllerObject(id))) << id;
        EXPECT_FALSE(shown(controllerObject(1))) << id;
        EXPECT_TRUE(shown(hud->allControllersUI[size_t(id)])) << id;
        EXPECT_FALSE(shown(hud->allControllersUI[1])) << id;
        EXPECT_TRUE(tappable("MachineFireBtn")) << id;
        ASSERT_NE(cameraMount(), nullptr);
        // Being a descendant of the machine is enough, so the mount may sit at any depth of its
        // hierarchy.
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
    // Giving the negative of the count empties the stock, so a launch below cannot have been paid
    // for with a stock missile.
    inv->GiveMissile(-inv->GetMissileCount());
    hud->WeaponSwitcher(3);
    frames(2);
    launched();
    tap("MachineMissileBtn");
    EXPECT_EQ(launched(), 1);
    EXPECT_EQ(inv->GetMissileCount(), 0);
    EXPECT_FALSE(shown(hud->storePopUpUI));
    // The machine's launcher has an interval too, so the second tap waits it out.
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
    // The map's follow target must be the gun in use, so it is checked before and after the weapon
    // switch.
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

    // Away from the centre the weapon switch is hidden, and the map does not bring it back.
    tap("leftButton");
    EXPECT_FALSE(tappable("WeaponSwitchBtn"));
    tap("MapButton");
    tap("MapBackButton");
    EXPECT_FALSE(tappable("WeaponSwitchBtn"));
    // The missile button is back while the weapon switch is not: closing the map returns the
    // controls to what they were before it opened instead of turning them all on.
    EXPECT_TRUE(tappable("MissileBtn"));
}

TEST_F(HudBattle, TheSilencerCostsAMissileAndRunsFifteenSeconds) {
    enter();
    inv->GiveMissile(-inv->GetMissileCount());
    tap("SilencerBtn");
    EXPECT_TRUE(shown(hud->storePopUpUI)) << "no missile, no silencer";
    // The default of -1 tells a key that was never written from a stored 0; the test wants the 0.
    EXPECT_EQ(eng::Prefs::GetInt("HasSilencer", -1), 0);
    // The pop-up has to be closed first: it covers the controls and holds the clock, and the
    // silencer's countdown below needs the clock running.
    hud->storePopUpCancel(0);

    // The stock was empty, so this makes 2, and the silencer's price of one leaves 1.
    inv->GiveMissile(2);
    tap("SilencerBtn");
    EXPECT_EQ(inv->GetMissileCount(), 1);
    EXPECT_EQ(hud->missilesCountText->text, "1");
    EXPECT_EQ(eng::Prefs::GetInt("HasSilencer", -1), 1);
    ASSERT_TRUE(shown(hud->Silencer));
    // The tap has already run three frames, 0.05 s of the fifteen, so the slider stands near 0.997
    // and the tolerance takes that in.
    EXPECT_NEAR(hud->SilencerSlider->value(), 1.f, 0.01f);
    run(7.5f);
    // 7.55 s of 15 have passed, which leaves about 0.497 on the slider.
    EXPECT_NEAR(hud->SilencerSlider->value(), 0.5f, 0.02f);
    EXPECT_TRUE(eng::FindObjectOfType<dm::RunHandler>()->IsSilencer);
    // This brings the total to about 15.25 s, just past the end, where the panel, the HUD's flag
    // and the stored flag must all be cleared.
    run(7.7f);
    EXPECT_FALSE(shown(hud->Silencer));
    EXPECT_FALSE(hud->IsSilencer);
    EXPECT_EQ(eng::Prefs::GetInt("HasSilencer", -1), 0);
}

TEST_F(HudBattle, TheGunChangeButtonSwapsTheCharactersTwoGunsAndTheShownOneFires) {
    enter();
    hud->WeaponSwitcher(1);  // back to the character
    frames(2);
    // Both guns are indexed below, so a list of another size ends the test here. Index 0 is the
    // gun shown first.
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
    // The pistol was hidden until the swap, so a recorded shot on its launcher comes from the
    // press just made.
    EXPECT_FALSE(pistolGun->lastShot().empty()) << "the shown gun fires";
    tap("GunChangeBtn");
    EXPECT_TRUE(shown(rifle));
    EXPECT_FALSE(shown(pistol));
}

TEST_F(HudBattle, DraggingTheDragAreaTurnsTheCharacterAndAButtonPressDoesNot) {
    enter();
    hud->WeaponSwitcher(1);  // back to the character, whose look listens to the drag area
    frames(2);
    auto* look = set->mainThirdPerson->GetComponent<dm::MouseLooking>();
    ASSERT_NE(look, nullptr);
    dm::GameController* gc = dm::GameController::Instance();

    input->pushFinger(5, eng::FingerAction::Down, 1000, 420);
    frames(1);
    EXPECT_TRUE(gc->canTouch);
    slide(5, {1000, 420}, {1150, 420}, 10);
    EXPECT_GT(look->rotationX, 1.f) << "a drag to the right turns right";
    // The look's own yaw must also reach the transform, so the two are compared.
    EXPECT_NEAR(look->transform()->localEulerAngles().y, look->rotationX, 0.1f);
    input->pushFinger(5, eng::FingerAction::Up, 1150, 420);
    frames(2);
    EXPECT_FALSE(gc->canTouch);
    // Kept so that the button press below can be shown to leave the yaw unchanged.
    const float yaw = look->rotationX;

    // A finger that lands on a button is the button's, not the aim's.
    GameObject* btn = GameObject::Find("GunChangeBtn");
    const glm::vec2 at = eng::RectTransform::of(btn)->screenCenter();
    input->pushFinger(6, eng::FingerAction::Down, at.x, at.y);
    frames(1);
    // The finger slides 150 pixels away from where it landed. The touch still belongs to the
    // button, since what counts is where it went down.
    slide(6, at, at + glm::vec2(150, 0), 10);
    EXPECT_FALSE(gc->canTouch);
    EXPECT_FLOAT_EQ(look->rotationX, yaw);
    input->pushFinger(6, eng::FingerAction::Up, at.x + 150, at.y);
    frames(2);
}

TEST_F(HudBattle, ASecondFingerTakesOverTheAimWithoutAJump) {
    enter();
    auto* aim = set->MiniGun->gameObject()->GetComponent<dm::MouseLookingMachineTovik>();
    ASSERT_NE(aim, nullptr);
    // Two fingers land together: the first in the list is the aiming one.
    input->pushFinger(1, eng::FingerAction::Down, 600, 500);
    input->pushFinger(2, eng::FingerAction::Down, 900, 560);
    frames(1);
    // index is a place in the list of touches and not a finger's id: finger 1 is at place 0, and
    // when it lifts, finger 2 moves up to place 0.
    EXPECT_EQ(aim->index, 0);
    const float start = aim->rotationX;
    slide(1, {600, 500}, {700, 500}, 5);
    EXPECT_GT(aim->rotationX, start + 1.f);
    const float before = aim->rotationX;

    input->pushFinger(1, eng::FingerAction::Up, 700, 500);
    frames(4);
    EXPECT_EQ(aim->index, 0) << "the resting finger is the aiming one now";
    // The fingers are 200 pixels apart sideways at the hand-over, twice the drag that turned the
    // aim by more than a degree. An aim that measured from the old finger's last position would
    // fail here.
    EXPECT_NEAR(aim->rotationX, before, 0.2f) << "no jump to the second finger";
    slide(2, {900, 560}, {1000, 560}, 5);
    EXPECT_GT(aim->rotationX, before + 1.f) << "the second finger aims";
    input->pushFinger(2, eng::FingerAction::Up, 1000, 560);
    frames(2);
    // -1 stands for no aiming finger.
    EXPECT_EQ(aim->index, -1);
}

TEST_F(HudBattle, AKickTiltsTheAimUpAtOnceAndHalvesInFourteenFrames) {
    enter();
    auto* aim = set->MiniGun->gameObject()->GetComponent<dm::MouseLookingMachineTovik>();
    ASSERT_NE(aim, nullptr);
    // The gun's resting pitch need not be zero, so the kick is measured against it.
    const float level = pitchOf(set->MiniGun.get());
    aim->Stun(10.f);
    frames(1);
    // One frame has passed, and a frame keeps 95 percent of the kick: 10 degrees become 9.5.
    EXPECT_NEAR(pitchOf(set->MiniGun.get()) - level, 9.5f, 0.1f);
    frames(13);
    // Fourteen frames in total: 10 times 0.95 to the 14th is about 4.88 degrees, just under half.
    EXPECT_NEAR(pitchOf(set->MiniGun.get()) - level, 10.f * std::pow(0.95f, 14.f), 0.1f);
    frames(120);
    // After 134 frames about 0.01 degrees of the kick are left, well inside the tolerance.
    EXPECT_NEAR(pitchOf(set->MiniGun.get()), level, 0.05f);
}

TEST_F(HudBattle, OnlyTheMannedMachineTurnsAndTheCompassTurnsWithIt) {
    enter();
    auto lookOf = [&](int id) {
        return controllerObject(id)->GetComponentInChildren<dm::MouseLookingMachine>(true);
    };
    hud->WeaponSwitcher(2);
    frames(2);
    // The HUD must hold the look of the machine just manned, because the compass is turned from
    // it.
    ASSERT_EQ(hud->refMouseLooking.get(), lookOf(2));
    eng::Transform* needle = hud->CompassImage->transform();
    const float heading = needle->localEulerAngles().z;

    input->pushFinger(1, eng::FingerAction::Down, 500, 500);
    frames(1);
    slide(1, {500, 500}, {650, 500}, 10);
    EXPECT_GT(lookOf(2)->rotationX, 1.f);
    EXPECT_EQ(lookOf(2)->RotationVal(), 1.f);
    EXPECT_FLOAT_EQ(lookOf(3)->rotationX, 0.f) << "machine 3 is not manned";
    // The needle turns at 20 degrees a second while the view turns.
    const float turned = std::fmod(needle->localEulerAngles().z - heading + 360.f, 360.f);
    // Ten frames at 20 degrees a second make 3.33 degrees. The tolerance of 0.4 allows for about
    // one frame more or less.
    EXPECT_NEAR(turned, 10.f * 20.f / 60.f, 0.4f);
    input->pushFinger(1, eng::FingerAction::Up, 650, 500);
    frames(2);
    EXPECT_EQ(lookOf(2)->RotationVal(), 0.f);

    hud->WeaponSwitcher(3);
    frames(2);
    EXPECT_EQ(hud->refMouseLooking.get(), lookOf(3));
    // Machine 2 has been left, so its yaw must stay at this value while machine 3 is dragged.
    const float yaw2 = lookOf(2)->rotationX;
    input->pushFinger(1, eng::FingerAction::Down, 500, 500);
    frames(1);
    slide(1, {500, 500}, {350, 500}, 10);
    EXPECT_LT(lookOf(3)->rotationX, -1.f) << "a drag to the left turns left";
    EXPECT_FLOAT_EQ(lookOf(2)->rotationX, yaw2);
    input->pushFinger(1, eng::FingerAction::Up, 350, 500);
    frames(2);
}

// The same controls in the game itself, on a shipped level, as an automation script sees them.
TEST(HudScript, MissilesSilencerAndMapWorkInAShippedLevel) {
    game_test::DataDir data("hud");
    // The stock starts at 4: the three quick taps launch one missile and leave 3, and the silencer
    // takes another and leaves 2. The last wait is as long as the silencer runs, so the panel and
    // the flag must be gone after it.
    const std::string script = data.write("hud.script",
                                          "prefs.set tutorialCompleted int 1\n"
                                          "prefs.set MissilesCount int 4\n"
                                          "wait 5\n"
                                          "tap StartButton\n"
                                          "wait 1\n"
                                          "tap MissileBtn\n"
                                          "tap MissileBtn\n"
                                          "tap MissileBtn\n"
                                          "expect.prefs MissilesCount 3\n"
                                          "tap SilencerBtn\n"
                                          "expect.visible Silencer\n"
                                          "expect.prefs HasSilencer 1\n"
                                          "expect.prefs MissilesCount 2\n"
                                          "tap MapButton\n"
                                          "expect.visible Map\n"
                                          "expect.hidden TopUiBar\n"
                                          "tap MapBackButton\n"
                                          "expect.hidden Map\n"
                                          "expect.visible TopUiBar\n"
                                          "wait 15\n"
                                          "expect.hidden Silencer\n"
                                          "expect.prefs HasSilencer 0\n"
                                          "quit\n");
    game_test::GameRun r = game_test::runGame(
        game_test::withData(data, {"--headless", "--scene", "Drenmoor", "--mission", "1", "--level",
                                   "5", "--script", script}));
    // The script's expectations reach this test through the exit code; on a failure the run's
    // output is printed.
    EXPECT_EQ(r.code, 0) << r.all();
}
