// The battle's panels in the battle scene built from a level file, driven as an automation
// script drives them (taps through the interface's hit-testing): the store reached from the
// out-of-stock pop-up and from the pause panel, and the way back to a running battle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GameSceneController.h"
#include "battle/GameStatus.h"
#include "battle/LevelFile.h"
#include "battle/TestLevelFile.h"
#include "core/GameController.h"
#include "hud/UIController.h"
#include "platform/audio/AudioSource.h"
#include "platform/automation/Script.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/FieldOfViewTarget.h"
#include "platform/ui/TweenFOV.h"
#include "platform/ui/UIText.h"
#include "scenes/Scenes.h"
#include "support/GameFixture.h"

using namespace dm;
using nlohmann::json;

namespace {

struct BattlePanels : GameFixture {
    battle_test::TempDir dir;
    GameSceneController* gsc = nullptr;
    UIController* hud = nullptr;

    // The battle scene on a level file, run to its briefing.
    void enter(const json& doc = battle_test::goodFile()) {
        eng::Input::setScreenSize(1920, 1080);
        LevelFileReader::setDefaultPath(dir.write("levels.json", doc.dump()));
        eng::Prefs::SetInt("tutorialCompleted", 1);  // no tutorial card stopping the clock
        createPersistentObjects();
        world->loadSceneNow("Drenmoor");
        frames(180);
        gsc = GameController::Instance()->gameSceneController.get();
        hud = eng::FindObjectOfType<UIController>();
        ASSERT_NE(gsc, nullptr);
        ASSERT_NE(hud, nullptr);
    }
    // Runs script lines against the scene, a tick before each frame, as the game's --script
    // does; returns the failed lines (empty when every expectation held).
    std::string script(const std::string& text) {
        eng::ScriptRunner r;
        std::vector<std::string> errors;
        if (!r.loadText(text, "s", &errors)) return "bad script: " + errors.front();
        for (int i = 0; i < 60 * 120 && !r.finished(); ++i) {
            r.tick();
            frames(1);
        }
        std::string out = r.finished() ? "" : "script did not finish\n";
        for (const std::string& f : r.failures()) out += f + "\n";
        return out;
    }
    bool listening() const {
        eng::GameObject* cam = eng::GameObject::FindWithTag("MainCamera");
        auto* l = cam ? cam->GetComponent<eng::AudioListener>() : nullptr;
        return l && l->enabled();
    }
};

}  // namespace

// Out of missiles: the pop-up offers the store, BACK closes it and the battle runs on with
// every HUD button reachable and the game audible again.
TEST_F(BattlePanels, TheStoreFromTheOutOfStockPopUpReturnsToTheRunningBattle) {
    enter();
    EXPECT_EQ(script("tap StartButton\n"
                     "wait 0.5\n"
                     "tap MissileBtn\n"
                     "expect.visible StorePopUp\n"
                     "expect.timescale 0\n"
                     "tap StorePopUpOpen\n"
                     "expect.visible StorePanel\n"
                     "expect.visible StoreBlocker\n"
                     "expect.timescale 0\n"),
              "");
    EXPECT_FALSE(listening());
    EXPECT_EQ(script("tap StoreBack\n"
                     "expect.hidden StorePanel\n"
                     "expect.hidden StoreBlocker\n"
                     "expect.timescale 1\n"
                     // a HUD button answers again: the medi-pack (none in stock) offers the store
                     "tap MediPackBtn\n"
                     "expect.visible StorePopUp\n"
                     "tap StorePopUpCancel\n"
                     "expect.timescale 1\n"),
              "");
    EXPECT_TRUE(listening());
    EXPECT_FALSE(gsc->isGameOver);
}

// From the pause panel the store keeps the game paused; BACK uncovers the pause panel, whose
// RESUME then restarts time, and the pause button works again.
TEST_F(BattlePanels, TheStoreFromThePausePanelReturnsToThePausePanelAndResumeRestartsTime) {
    enter();
    EXPECT_EQ(script("tap StartButton\n"
                     "wait 0.5\n"
                     "tap PauseButton\n"
                     "expect.timescale 0\n"
                     "tap PauseStore\n"
                     "expect.visible StorePanel\n"
                     "expect.visible StoreBlocker\n"
                     "tap StoreBack\n"
                     "expect.hidden StorePanel\n"
                     "expect.hidden StoreBlocker\n"
                     "expect.visible PauseUI\n"
                     "expect.timescale 0\n"),
              "");
    EXPECT_TRUE(hud->IsPause);
    EXPECT_FALSE(listening());
    EXPECT_EQ(script("tap ResumeButton\n"
                     "expect.hidden PauseUI\n"
                     "expect.timescale 1\n"
                     "tap PauseButton\n"
                     "expect.visible PauseUI\n"
                     "tap ResumeButton\n"
                     "expect.timescale 1\n"),
              "");
    EXPECT_FALSE(hud->IsPause);
    EXPECT_TRUE(listening());
}

namespace {

struct BattleRunning : BattlePanels {
    // The battle scene, its briefing closed by its start button.
    void start(const json& doc = battle_test::goodFile()) {
        enter(doc);
        ASSERT_EQ(script("tap StartButton\nwait 0.5\n"), "");
        ASSERT_TRUE(gsc->isGameStarted);
        clipsPlayed();
    }
    bool blinking(const std::string& button) {
        eng::GameObject* b = eng::GameObject::Find(button);
        return b && b->transform()->childCount() > 1 &&
               b->transform()->GetChild(1)->gameObject()->activeSelf();
    }
    static int countStartingWith(const std::vector<std::string>& clips, const std::string& p) {
        int n = 0;
        for (const std::string& c : clips) n += c.rfind(p, 0) == 0;
        return n;
    }
    std::string caption() {
        return hud->GameStatusPanel && hud->GameStatusPanel->GameStatusLabel
                   ? hud->GameStatusPanel->GameStatusLabel->text
                   : "<none>";
    }
    bool statusShown() {
        return hud->GameStatusPanel && hud->GameStatusPanel->gameObject()->activeInHierarchy();
    }
};

}  // namespace

// A soldier that walks into the zone in front of a position makes that position's button
// blink, unless the player stands there; moving there stops it.
TEST_F(BattleRunning, ASoldierClosingInOnAPositionBlinksItsButton) {
    start();
    struct Case {
        const char* zone;
        const char* button;
        bool blinks;  // the player is at the centre
    };
    for (const Case& c : {Case{"center", "centerButton", false}, Case{"left", "leftButton", true},
                          Case{"right", "rightButton", true}}) {
        eng::GameObject* zone = eng::GameObject::Find(c.zone);
        ASSERT_NE(zone, nullptr) << c.zone;
        eng::Instantiate("wave_soldier", zone->transform()->position());
        frames(6);
        EXPECT_EQ(blinking(c.button), c.blinks) << c.zone;
    }
    EXPECT_TRUE(gsc->isLeftBlinking);
    hud->ChangePosition(1);
    frames(2);
    EXPECT_FALSE(blinking("leftButton"));
    EXPECT_TRUE(blinking("rightButton"));
}

// The voice lines start 3 s into the level: male at the centre, female at a side.
TEST_F(BattleRunning, VoiceLinesFollowTheFiringPosition) {
    start();
    frames(int(3.2f * 60));
    std::vector<std::string> played = clipsPlayed();
    EXPECT_EQ(countStartingWith(played, "voice_male_"), 1);
    EXPECT_EQ(countStartingWith(played, "voice_female_"), 0);
    hud->ChangePosition(-1);
    frames(5 * 60);
    played = clipsPlayed();
    EXPECT_EQ(countStartingWith(played, "voice_female_"), 1);
    EXPECT_EQ(countStartingWith(played, "voice_male_"), 0);
}

// Holding fire zooms the camera in (the rig's tween, retuned by the position); letting go
// zooms back out.
TEST_F(BattleRunning, HoldingFireZoomsTheCameraIn) {
    start();
    ASSERT_TRUE(hud->refTweenFOV);
    eng::FieldOfViewTarget* fov = hud->refTweenFOV->target();
    ASSERT_NE(fov, nullptr);
    const float wide = fov->fieldOfView();
    hud->ButtonClicks("FireDown");
    frames(40);
    EXPECT_NEAR(fov->fieldOfView(), 30.f, 0.5f);
    EXPECT_LT(fov->fieldOfView(), wide);
    hud->ButtonClicks("FireUp");
    frames(40);
    EXPECT_NEAR(fov->fieldOfView(), 37.f, 0.5f);
}
