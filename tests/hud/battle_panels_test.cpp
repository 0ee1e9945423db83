// The battle's panels in the battle scene built from a level file, driven as an automation
// script drives them (taps through the interface's hit-testing): the store reached from the
// out-of-stock pop-up and from the pause panel, and the way back to a running battle.
#include <gtest/gtest.h>

#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "battle/BaseDamageHandler.h"
#include "battle/GameSceneController.h"
#include "battle/GameStatus.h"
#include "battle/LevelDescriptionPanel.h"
#include "battle/LevelFile.h"
#include "battle/LevelManager.h"
#include "battle/LevelOrganiser.h"
#include "battle/ShowGameStatus.h"
#include "battle/TestLevelFile.h"
#include "content/GameVoiceSets.h"
#include "core/GameController.h"
#include "hud/PopUpPoints.h"
#include "hud/RunTimePopHandler.h"
#include "hud/UIController.h"
#include "platform/audio/AudioSource.h"
#include "platform/automation/Script.h"
#include "platform/graphics/Camera.h"
#include "platform/input/Input.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/FieldOfViewTarget.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenFOV.h"
#include "platform/ui/UICanvasGroup.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiSystem.h"
#include "player/PlayerHealth.h"
#include "scenes/Scenes.h"
#include "support/GameFixture.h"

using namespace dm;
using eng::GameObject;
using nlohmann::json;

namespace {

struct BattlePanels : GameFixture {
    battle_test::TempDir dir;
    GameSceneController* gsc = nullptr;
    UIController* hud = nullptr;

    // The battle scene on a level file, run to its briefing.
    void enter(const json& doc = battle_test::goodFile(), bool tutorialDone = true) {
        eng::Input::setScreenSize(1920, 1080);
        LevelFileReader::setDefaultPath(dir.write("levels.json", doc.dump()));
        // No tutorial card stopping the clock unless a test asks for it.
        eng::Prefs::SetInt("tutorialCompleted", tutorialDone ? 1 : 0);
        createPersistentObjects();
        world->loadSceneNow("Drenmoor");
        frames(180);
        gsc = GameController::Instance()->gameSceneController.get();
        hud = eng::FindObjectOfType<UIController>();
        ASSERT_NE(gsc, nullptr);
        ASSERT_NE(hud, nullptr);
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

// The top bar's shop button: the panel pauses the battle, YES brings up the overlay store,
// which sells from its own balance and keys; BACK from its main view gives the battle back, and
// a second showing pauses again.
TEST_F(BattlePanels, TheOverlayStoreThroughItsPanelSellsFromItsOwnKeysAndGivesTheBattleBack) {
    eng::Prefs::SetInt("total_coins", 1000);
    enter();
    EXPECT_EQ(script("tap StartButton\n"
                     "wait 0.5\n"
                     "tap DepotButton\n"
                     "expect.visible OverlayStorePanel\n"
                     "expect.timescale 0\n"
                     "tap DepotYes\n"
                     "expect.gui STORE\n"
                     "expect.gui 1000\n"
                     "gui.tap MISSILES\n"
                     "expect.gui 500\n"
                     "gui.tap 3 MISSILES\n"
                     "expect.prefs total_coins 500\n"
                     "expect.prefs missilesCount 4\n"
                     "expect.prefs MissilesCount absent\n"
                     "expect.gui X 4\n"
                     "gui.tap BACK\n"
                     "expect.gui AIR STRIKES\n"
                     "gui.tap BACK\n"
                     "expect.hidden OverlayStorePanel\n"
                     "expect.timescale 1\n"
                     "tap DepotButton\n"
                     "tap DepotYes\n"
                     "expect.timescale 0\n"
                     "gui.tap BACK\n"
                     "expect.timescale 1\n"
                     // NO on the panel alone also gives the battle back
                     "tap DepotButton\n"
                     "tap DepotNo\n"
                     "expect.hidden OverlayStorePanel\n"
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

namespace {

json twoBases() {
    json doc = battle_test::goodFile();
    auto& level = doc["missions"][0]["levels"][0];
    level["bases"] = json::array({"hq", "store"});
    level["NumberOfBase"] = 2;
    return doc;
}

json onFoot() {
    json doc = battle_test::goodFile();
    doc["missions"][0]["levels"][0]["controllerId"] = 0;
    return doc;
}

}  // namespace

// The start alert comes 1.5 s after the controls, with a voice. The banner comes in where it
// stands, a quick fade and grow that never moves it, its caption inside a card sized for the
// text; 2 s later it fades out and the panel hides as soon as the fade is over.
TEST_F(BattleRunning, TheStartAlertComesInInItsPlaceSizedForItsTextAndTimesOut) {
    enter();
    ASSERT_EQ(script("tap StartButton\n"), "");
    clipsPlayed();
    int shownAt = -1, fullAt = -1, fadingAt = -1, hiddenAt = -1;
    GameObject* panel = hud->GameStatusPanel->gameObject();
    eng::RectTransform* card = eng::RectTransform::of(panel);
    const glm::vec2 place = card->anchoredPosition;
    auto* group = panel->GetComponent<eng::UICanvasGroup>();
    ASSERT_NE(group, nullptr);
    for (int f = 0; f < 6 * 60 && hiddenAt < 0; ++f) {
        frames(1);
        if (!statusShown()) {
            if (shownAt >= 0) hiddenAt = f;
            continue;
        }
        if (shownAt < 0) shownAt = f;
        const float scale = panel->transform()->localScale().x;
        if (fullAt < 0 && group->alpha >= 1.f && scale >= 1.f) fullAt = f;
        if (fullAt >= 0 && fadingAt < 0 && group->alpha < 1.f) fadingAt = f;
        EXPECT_EQ(card->anchoredPosition, place) << "the banner never slides, frame " << f;
        EXPECT_GE(scale, 0.9f);
        // The caption stays inside its card on every frame.
        const glm::vec4 c = card->frame().screenBounds();
        const glm::vec4 t =
            eng::RectTransform::of(hud->GameStatusPanel->GameStatusLabel->gameObject())
                ->frame()
                .screenBounds();
        EXPECT_TRUE(t.x >= c.x && t.y >= c.y && t.x + t.z <= c.x + c.z + 0.01f &&
                    t.y + t.w <= c.y + c.w + 0.01f)
            << "the caption leaves its card at frame " << f;
    }
    ASSERT_GE(shownAt, 0);
    EXPECT_NEAR(shownAt / 60.f, 1.5f, 0.1f);
    EXPECT_EQ(caption(), "Alert!!! \n Enemy incoming");
    EXPECT_EQ(countStartingWith(clipsPlayed(), "voice_alert_"), 1);
    ASSERT_GE(fullAt, 0);
    EXPECT_LE(fullAt - shownAt, 15) << "a short entrance";
    ASSERT_GE(fadingAt, 0);
    EXPECT_NEAR((fadingAt - shownAt) / 60.f, 2.f, 0.1f);
    ASSERT_GE(hiddenAt, 0) << "the banner never went";
    EXPECT_LE(hiddenAt - fadingAt, 20) << "hidden once faded";
    // Sized for its two short lines: narrower than the bar it had, its text whole.
    const eng::UIText* label = hud->GameStatusPanel->GameStatusLabel.get();
    const glm::vec2 room = eng::RectTransform::of(label->gameObject())->sizeDelta;
    EXPECT_LT(card->sizeDelta.x, 600.f);
    EXPECT_GE(room.x, label->preferredSize().x);
    EXPECT_GE(room.y, label->preferredSize().y);
}

// Each stage of damage to a base has its caption and the voice of the chosen set; a lost
// base has its own call, played even with sound off; a repair is announced.
struct BaseMessages : BattleRunning, ::testing::WithParamInterface<bool> {};

TEST_P(BaseMessages, AreAnnouncedWithTheirCaptionsAndVoices) {
    const bool soundOn = GetParam();
    start(twoBases());
    eng::Prefs::SetInt("sound", soundOn ? 0 : 1);
    eng::Prefs::SetInt("MedicPackCount", 1);
    frames(6 * 60);  // past the start alert
    clipsPlayed();
    gsc->Players[0]->DamageBase(20.f, false);  // at or below full / 1.15
    EXPECT_TRUE(statusShown());
    EXPECT_EQ(caption(), "Your base is \n under attack!!!");
    gsc->Players[0]->DamageBase(80.f, false);  // a third, a quarter, half, then lost
    EXPECT_EQ(caption(), "Your base is destroyed");
    std::vector<std::string> heard = clipsPlayed();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "voice_base_down"), 1);
    EXPECT_FALSE(gsc->isGameOver);
    frames(5 * 60);
    EXPECT_FALSE(statusShown());
    gsc->Players[1]->DamageBase(10.f, false);  // too little for a message; the kit mends it
    ASSERT_EQ(script("tap MediPackBtn\n"), "");
    EXPECT_TRUE(statusShown());
    EXPECT_EQ(caption(), "Repairing \n your Base...!!!");
    for (const std::string& c : clipsPlayed()) heard.push_back(c);
    // First damage, the three later stages and the repair each speak when sound is on.
    EXPECT_EQ(countStartingWith(heard, "voice_alert_") + countStartingWith(heard, "voice_repair_"),
              soundOn ? 5 : 0);
}

INSTANTIATE_TEST_SUITE_P(Sound, BaseMessages, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

// The battle's object carries the status companion, and the level's statistics count a won
// level once the battle hands over to the menu.
TEST_F(BattleRunning, AWonLevelIsCountedWhenTheMenuTakesOver) {
    start();
    auto* companion = gsc->GetComponent<ShowGameStatus>();
    ASSERT_NE(companion, nullptr);
    EXPECT_EQ(companion->gameSceneController.get(), gsc);
    for (int i = 0; i < 6; ++i) gsc->IncrementEnemiesCountWithType(0);
    gsc->IncrementEnemiesCountWithType(1);
    gsc->IncrementEnemiesCountWithType(1);
    ASSERT_TRUE(gsc->isGameCompleted);
    frames(3 * 60);  // the win pop-up carries one of the battle's announcements
    const std::string said = hud->runtimePopUp->text->text;
    const auto& wins = voice::winStrings();
    EXPECT_NE(std::find(wins.begin(), wins.end(), said), wins.end()) << said;
    EXPECT_FALSE(eng::Prefs::HasKey("Level_1_Win"));
    frames(20 * 60);
    EXPECT_EQ(world->activeSceneName(), "MainMenu");
    EXPECT_EQ(eng::Prefs::GetInt("Level_1_Win", 0), 1);
    EXPECT_FALSE(eng::Prefs::HasKey("Level_1_Fail"));
}

TEST_F(BattleRunning, ALevelGivenUpAfterTheContinueOfferIsCountedAsLost) {
    json doc = battle_test::goodFile();
    doc["missions"][0]["levels"][0]["levelTime"] = 2;
    start(doc);
    frames(3 * 60);
    ASSERT_TRUE(gsc->isGameOver);
    EXPECT_FALSE(eng::Prefs::HasKey("Level_1_Fail")) << "a continue may still save it";
    frames(14 * 60);
    EXPECT_EQ(world->activeSceneName(), "MainMenu");
    EXPECT_EQ(eng::Prefs::GetInt("Level_1_Fail", 0), 1);
}

TEST(LevelManagerTest, TheRatioIsWinsOverFailsInWholeNumbersAndOneWithoutFails) {
    eng::Prefs::use(eng::makeMemoryPrefsStore());
    LevelManager stats;
    struct Case {
        int level, wins, fails, ratio;
        bool stored;
    };
    for (const Case& c : {Case{1, 7, 2, 3, true}, Case{2, 5, 0, 1, false}, Case{3, 1, 3, 0, true},
                          Case{4, 0, 0, 1, false}}) {
        for (int i = 0; i < c.wins; ++i) stats.PostAWin(c.level);
        for (int i = 0; i < c.fails; ++i) stats.PostAFail(c.level);
        EXPECT_EQ(stats.GetWinFailRatio(c.level), c.ratio) << c.level;
        EXPECT_EQ(eng::Prefs::HasKey("WinLostRatio_Level_" + std::to_string(c.level)), c.stored);
        if (c.stored)
            EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("WinLostRatio_Level_" + std::to_string(c.level)),
                            float(c.ratio));
    }
}

// Every panel that stops the battle gives it back: time scale 0 while it is up, 1 once its
// button closes it, and the movement stick hidden while time stands still.
struct PausingPanel {
    const char* what;
    std::function<void(UIController&)> open;  // in code when no button of the HUD opens it
    const char* openScript;
    const char* closeScript;
};

struct PausingPanels : BattleRunning, ::testing::WithParamInterface<PausingPanel> {};

TEST_P(PausingPanels, StopTheBattleAndGiveItBack) {
    const PausingPanel& c = GetParam();
    const bool tutorial = std::string(c.what) == "tutorial";
    enter(onFoot(), !tutorial);
    ASSERT_EQ(script("tap StartButton\nwait 2\n"), "");
    GameObject* stick = hud->JoyStick.get();
    ASSERT_NE(stick, nullptr);
    if (!tutorial) EXPECT_TRUE(stick->activeInHierarchy());
    if (c.open) c.open(*hud);
    EXPECT_EQ(script(std::string(c.openScript) + "expect.timescale 0\nframes 2\n"), "");
    EXPECT_FALSE(stick->activeSelf()) << "no stick while time stands still";
    EXPECT_EQ(script(std::string(c.closeScript) + "expect.timescale 1\nframes 2\n"), "");
    EXPECT_TRUE(stick->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Panels, PausingPanels,
    ::testing::Values(PausingPanel{"pause", nullptr, "tap PauseButton\nexpect.visible PauseUI\n",
                                   "tap ResumeButton\n"},
                      PausingPanel{"back_key", nullptr, "key Escape\nexpect.visible PauseUI\n",
                                   "tap ResumeButton\n"},
                      PausingPanel{"store_offer",
                                   [](UIController& h) { h.ButtonClicks("AirStrike"); },
                                   "expect.visible StorePopUp\n", "tap StorePopUpCancel\n"},
                      PausingPanel{"store", [](UIController& h) { h.ButtonClicks("AirStrike"); },
                                   "tap StorePopUpOpen\nexpect.visible StorePanel\n",
                                   "tap StoreBack\nexpect.hidden StoreBlocker\n"},
                      PausingPanel{"gift", [](UIController& h) { h.GiveGift(3); },
                                   "expect.visible GiftPanel\n",
                                   "tap GiftOk\nexpect.hidden GiftPanel\n"},
                      PausingPanel{"event_message",
                                   [](UIController& h) {
                                       GameObject* zone = GameObject::Create("EventZone");
                                       zone->AddComponent<PopUpPoints>();
                                       h.ShowRunTimePopup("Take the turret", zone);
                                   },
                                   "expect.visible TutorialOk\n", "wait 0.5\ntap TutorialOk\n"},
                      PausingPanel{"tutorial", nullptr, "expect.visible TutorialStep1\n",
                                   "tap TutorialButton\nexpect.hidden TutorialStep1\n"}),
    [](const auto& info) { return std::string(info.param.what); });

// The gift window holds time while it is shown, even when something restarts it.
TEST_F(BattleRunning, TheGiftWindowKeepsTimeStoppedUntilItsOk) {
    start();
    hud->GiveGift(1);
    frames(2);
    eng::Time::setTimeScale(1.f);
    frames(2);
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    EXPECT_EQ(script("tap GiftOk\nwait 1\nexpect.timescale 1\n"), "");
}

// A player hurt to low health sees a red flash over the whole screen for a second.
TEST_F(BattleRunning, AHurtPlayerSeesTheScreenFlashRed) {
    start(onFoot());
    auto* body = eng::FindObjectOfType<PlayerHealth>();
    ASSERT_NE(body, nullptr);
    for (int hit = 0; hit < 4; ++hit) body->DamagePlayer(85.f, false);  // the fourth counts
    frames(2);
    GameObject* flash = GameObject::Find("hit_flash(Clone)");
    ASSERT_NE(flash, nullptr);
    auto* img = flash->GetComponent<eng::UIImage>();
    ASSERT_NE(img, nullptr);
    EXPECT_NEAR(img->color.x, 0.75f, 1e-4f);
    EXPECT_FLOAT_EQ(img->color.y, 0.f);
    EXPECT_NEAR(img->color.w, 1.f - 5.f / 60.f, 1e-3f);
    EXPECT_FALSE(img->raycastTarget) << "the HUD stays usable under the flash";
    frames(60);
    EXPECT_EQ(GameObject::Find("hit_flash(Clone)"), nullptr);
}

// The closing fade darkens a little every physics step and is dark after 1.5 s.
TEST_F(BattleRunning, TheFadeDarkensOverTheClosingSequencesTime) {
    start();
    hud->ActiveFadeIn();
    auto* img = hud->FadeIn->GetComponent<eng::UIImage>();
    ASSERT_NE(img, nullptr);
    frames(30);  // 25 physics steps of 0.02 s
    EXPECT_NEAR(img->color.w, 25.f / 75.f, 0.03f);
    frames(60);
    EXPECT_NEAR(img->color.w, 1.f, 1e-4f);
}

// A pressed support button bursts a star on itself, also while the store offer stops time.
TEST_F(BattleRunning, APressedSupportButtonBurstsAStar) {
    start();
    ASSERT_EQ(script("tap MediPackBtn\nexpect.timescale 0\n"), "");
    GameObject* button = GameObject::Find("MediPackBtn");
    ASSERT_NE(button, nullptr);
    GameObject* burst = GameObject::Find("button_burst(Clone)");
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->transform()->parent(), button->transform());
    frames(40);
    EXPECT_EQ(GameObject::Find("button_burst(Clone)"), nullptr);
}

// The first arrival at the left position praises the player and brings up the hint card,
// which a tap puts away; the right one has its own message; a second arrival says nothing.
TEST_F(BattleRunning, TheSidePositionsSpeakOnTheFirstArrivalOnly) {
    start();
    auto popUpText = [&] { return hud->runtimePopUp->text->text; };
    auto popUpShown = [&] { return hud->runtimePopUp->gameObject()->activeSelf(); };
    EXPECT_FALSE(popUpShown());
    ASSERT_EQ(script("tap leftButton\nframes 3\n"
                     "expect.visible RunTimePopUp\nexpect.visible FlankHint\n"),
              "");
    EXPECT_EQ(popUpText(), "weldone boy!!!");
    EXPECT_EQ(script("wait 0.5\ntap FlankHint\nexpect.hidden FlankHint\n"
                     "wait 3\nexpect.hidden RunTimePopUp\n"
                     "tap rightButton\nframes 3\nexpect.visible RunTimePopUp\n"),
              "");
    EXPECT_EQ(popUpText(), "Hold the right flank!!!");
    EXPECT_EQ(script("wait 4\nexpect.hidden RunTimePopUp\n"
                     "tap centerButton\nframes 3\ntap leftButton\nframes 3\n"
                     "expect.hidden RunTimePopUp\nexpect.hidden FlankHint\n"),
              "");
    EXPECT_FALSE(gsc->isGameOver);
}

// --- what the HUD shows around the fighting ---

namespace {

bool textShown(const std::string& t) {
    return eng::UiSystem::get().isTextVisible(t);
}

// Index in the frame's draw list of the first command showing text t; -1 when none.
long drawIndexOfText(const std::string& t) {
    const auto& cmds = eng::UiSystem::get().drawList().commands();
    for (size_t i = 0; i < cmds.size(); ++i)
        if (cmds[i].text == t) return long(i);
    return -1;
}

}  // namespace

// A modal panel hides the panels it covers (nothing of the top bar shows through the pause
// panel's backdrop) and they come back when it closes; the cross-hair, a mark in the world,
// draws under the interface.
TEST_F(BattleRunning, AModalPanelHidesWhatItCoversAndTheCrossHairDrawsBeneathIt) {
    start();
    const std::string targets = hud->targetsKilled->text;
    ASSERT_TRUE(textShown(targets));
    ASSERT_GE(drawIndexOfText("+"), 0) << "the turret's cross-hair";
    EXPECT_LT(drawIndexOfText("+"), drawIndexOfText(targets));
    ASSERT_EQ(script("key Escape\nexpect.visible PauseUI\nexpect.text PAUSED\n"), "");
    EXPECT_FALSE(textShown(targets)) << "the top bar is covered";
    EXPECT_FALSE(textShown("FIRE"));
    ASSERT_EQ(script("tap ResumeButton\nexpect.text " + targets + "\nexpect.text FIRE\n"), "");
}

// One kill counter: the targets read-out with its bar; the mission figure is not shown twice.
TEST_F(BattleRunning, TheKillCounterIsShownOnce) {
    start();
    gsc->IncrementEnemiesCountWithType(0);
    frames(1);
    const int total = gsc->currentLevelMeta->totalEnemies;
    EXPECT_TRUE(textShown("1 / " + std::to_string(total)));
    EXPECT_EQ(hud->missionNumeric->text, "1/" + std::to_string(total));
    EXPECT_FALSE(textShown(hud->missionNumeric->text));
}

// The briefing keeps its objective sentence and lists the targets of each kind beside it.
TEST_F(BattlePanels, TheBriefingListsTheTargetsOfEachKind) {
    enter();
    const auto& t = gsc->missionTasks.listOfTask;
    ASSERT_GT(t[0], 0);
    ASSERT_GT(t[1], 0);
    EXPECT_EQ(script("expect.visible DescriptionPanel\nexpect.text " +
                     LevelDescriptionPanel::objectiveFor(gsc->currentLevelMeta->totalEnemies) +
                     "\nexpect.text Targets: " + std::to_string(t[0]) + " soldiers, " +
                     std::to_string(t[1]) + (t[1] == 1 ? " tank\n" : " tanks\n")),
              "");
    struct Case {
        std::array<int, 3> kinds;
        const char* line;
    };
    for (const Case& c : {Case{{6, 0, 0}, "Targets: 6 soldiers"},
                          Case{{1, 1, 3}, "Targets: 1 soldier, 1 tank, 3 helicopters"},
                          Case{{0, 2, 1}, "Targets: 2 tanks, 1 helicopter"}, Case{{0, 0, 0}, ""}})
        EXPECT_EQ(LevelDescriptionPanel::targetsFor(c.kinds), c.line);
}

// The continue card can be turned down: the level ends at once, before its countdown.
TEST_F(BattleRunning, TheContinueCardsDeclineEndsTheLevelAtOnce) {
    start();
    for (const auto& b : gsc->Players) b->DamageBase(1000.f, false);
    ASSERT_TRUE(gsc->isGameOver);
    ASSERT_EQ(script("wait 5.6\nexpect.visible ContinuePanel\nexpect.text NO THANKS\n"
                     "expect.text CONTINUE?\ntap NoThanks\nframes 3\n"),
              "");
    EXPECT_EQ(world->activeSceneName(), "MainMenu");
    EXPECT_TRUE(GameController::Instance()->IsLevelFail);
}

// After a win the player's rig is put away: the cheering soldier fills the screen through his
// own camera (no dark, empty screen) until the fade that leads to the menu.
TEST_F(BattleRunning, AWonLevelShowsTheCheeringSoldierInsteadOfADarkScreen) {
    start();
    for (int kind = 0; kind < 3; ++kind)
        for (int i = 0; i < gsc->missionTasks.listOfTask[size_t(kind)]; ++i)
            gsc->IncrementEnemiesCountWithType(kind);
    ASSERT_TRUE(gsc->isGameCompleted);
    frames(int(7.2f * 60));  // 2 s, then the pop-up, the fade and its 1.5 s
    for (int second = 0; second < 9; ++second) {
        SCOPED_TRACE(second);
        ASSERT_TRUE(gsc->LevelUpPlayer->activeInHierarchy());
        EXPECT_FALSE(hud->FadeIn->activeInHierarchy());
        eng::Camera* cam = eng::Camera::main();
        ASSERT_NE(cam, nullptr) << "nothing films the win";
        EXPECT_EQ(cam->gameObject()->name, "CelebrationCamera");
        const glm::vec3 at = cam->WorldToScreenPoint(gsc->LevelUpPlayer->transform()->position() +
                                                     glm::vec3(0.f, 1.f, 0.f));
        EXPECT_GT(at.z, 0.f);
        EXPECT_NEAR(at.x, cam->pixelWidth() / 2.f, cam->pixelWidth() * 0.25f);
        EXPECT_NEAR(at.y, cam->pixelHeight() / 2.f, cam->pixelHeight() * 0.25f);
        // Nothing stands between the camera and him, nor beside him across the picture.
        const glm::vec3 eye = cam->transform()->position();
        const glm::vec3 him = gsc->LevelUpPlayer->transform()->position();
        const glm::vec3 across = cam->transform()->right();
        for (float side : {-1.5f, -0.75f, 0.f, 0.75f, 1.5f})
            for (float up : {0.3f, 1.f, 1.8f}) {
                const glm::vec3 p = him + across * side + glm::vec3(0.f, up, 0.f);
                eng::RaycastHit hit;
                EXPECT_FALSE(eng::Physics::Linecast(eye, p - glm::normalize(p - eye) * 0.4f, &hit))
                    << "the view is blocked by " << hit.collider->gameObject()->name << " at side "
                    << side << ", height " << up;
            }
        frames(60);
    }
    frames(int(3.f * 60));
    EXPECT_EQ(world->activeSceneName(), "MainMenu");
}

// A message that comes while the status banner fades out brings it back, readable, for its
// own time, and the banner still closes on its own.
TEST_F(BattleRunning, AStatusMessageDuringTheFadeOutBringsItBackAndTimesOut) {
    start();
    frames(int(3.15f * 60));  // the start alert shows 1.5 s after the tap for 2 s
    ASSERT_TRUE(statusShown());
    auto* fade = hud->GameStatusPanel->GetComponent<eng::TweenAlpha>();
    ASSERT_NE(fade, nullptr);
    ASSERT_EQ(fade->direction(), -1) << "the start alert fades out";
    gsc->Players[0]->DamageBase(20.f, false);
    gsc->RefillHealth();
    EXPECT_EQ(caption(), "Repairing \n your Base...!!!");
    EXPECT_EQ(fade->direction(), 1);
    frames(int(1.f * 60));
    EXPECT_TRUE(statusShown()) << "the start alert's close does not cut the repair short";
    EXPECT_FLOAT_EQ(hud->GameStatusPanel->GetComponent<eng::UICanvasGroup>()->alpha, 1.f);
    frames(int(3.f * 60));
    EXPECT_FALSE(statusShown());
}

// The battle's message pop-up comes in where it stands, a short drop and a fade, never from
// off the screen; its card is as wide as the message, the text centred in it, and it keeps its
// full height (the text above its OK button) for a message that waits.
TEST_F(BattleRunning, TheMessagePopUpDropsInAShortWaySizedForItsMessage) {
    start();
    RunTimePopHandler* pop = hud->runtimePopUp.get();
    ASSERT_NE(pop, nullptr);
    eng::RectTransform* card = eng::RectTransform::of(pop->gameObject());
    eng::RectTransform* label = eng::RectTransform::of(pop->text->gameObject());
    auto* group = pop->GetComponent<eng::UICanvasGroup>();
    ASSERT_NE(group, nullptr);
    hud->ShowRunTimePopup(std::string("Tanks on the left road"));
    float lowest = 1e9f, highest = -1e9f;
    int fullAt = -1;
    for (int f = 0; f < 30; ++f) {
        frames(1);
        lowest = std::min(lowest, card->anchoredPosition.y);
        highest = std::max(highest, card->anchoredPosition.y);
        if (fullAt < 0 && group->alpha >= 1.f) fullAt = f;
        const glm::vec4 c = card->frame().screenBounds(), t = label->frame().screenBounds();
        EXPECT_TRUE(t.x >= c.x - 0.01f && t.y >= c.y - 0.01f && t.x + t.z <= c.x + c.z + 0.01f &&
                    t.y + t.w <= c.y + c.w + 0.01f)
            << "the text leaves its card at frame " << f;
    }
    EXPECT_GE(lowest, -280.f);
    EXPECT_LE(highest, -200.f) << "it comes from near its place, not from off the screen";
    EXPECT_EQ(card->anchoredPosition.y, -280.f);
    ASSERT_GE(fullAt, 0);
    EXPECT_LE(fullAt, 20);
    EXPECT_LT(card->sizeDelta.x, 800.f) << "sized for one short line";
    EXPECT_GE(label->sizeDelta.x, pop->text->preferredSize().x);
    EXPECT_EQ(label->anchoredPosition, glm::vec2(0.f)) << "centred in its card";
    const float shortCard = card->sizeDelta.y;

    GameObject* zone = GameObject::Create("Zone");
    hud->ShowRunTimePopup(std::string("Take the turret"), zone);
    frames(1);
    EXPECT_GT(card->sizeDelta.y, shortCard) << "room for the OK button under the text";
    const glm::vec4 ok = eng::RectTransform::of(pop->btn.get())->frame().screenBounds();
    const glm::vec4 t = label->frame().screenBounds();
    EXPECT_GE(t.y, ok.y + ok.w - 0.5f) << "the text stays above its OK button";
    pop->sendingObj.reset();
    pop->OnClick();
    frames(30);
    EXPECT_FALSE(pop->gameObject()->activeSelf()) << "gone once it has faded out";
}
