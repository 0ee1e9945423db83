// The battle's panels in the battle scene built from a level file, driven as an automation
// script drives them (taps through the interface's hit-testing): the store reached from the
// out-of-stock pop-up and from the pause panel, and the way back to a running battle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/GameSceneController.h"
#include "battle/LevelFile.h"
#include "battle/TestLevelFile.h"
#include "core/GameController.h"
#include "hud/UIController.h"
#include "platform/audio/AudioSource.h"
#include "platform/automation/Script.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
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
