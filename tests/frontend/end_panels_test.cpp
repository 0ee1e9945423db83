// Whole battles that end and come back to the menu: the level-complete panel over level
// selection books the level and pays the coins, the level-failed panel shows one of the level's
// hints, and its replay goes through the loading screen into the same battle.
#include <gtest/gtest.h>

#include <algorithm>

#include "../battle/TestLevelFile.h"
#include "battle/BaseDamageHandler.h"
#include "battle/GameSceneController.h"
#include "battle/LevelFile.h"
#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "core/SceneStart.h"
#include "frontend/UIScreensHandler.h"
#include "hud/GameStatePanel.h"
#include "hud/LevelCompleteUIController.h"
#include "hud/LevelFailedUI.h"
#include "platform/time/Time.h"
#include "platform/ui/UIText.h"
#include "platform/ui/UiSystem.h"
#include "support/GameFixture.h"

using namespace dm;
using battle_test::goodFile;
using nlohmann::json;

namespace {

// Written into the level file by enter() and looked for in the failed panel later. The panel may
// show either, so tests accept any entry of this list.
const std::vector<std::string> kTaunts = {"Hold the ridge next time", "Mind the tanks"};

struct EndPanels : GameFixture {
    // A member, so the level file lasts for the whole test, including the second battle load after
    // a replay.
    battle_test::TempDir dir;

    // Loads the battle scene with the given level file. The file path, the tutorial flag and the
    // persistent objects are put in place before the scene, since the battle starts from them. The
    // document is taken by value, so adding the hints does not change the caller's copy.
    GameSceneController* enter(json doc) {
        doc["missions"][0]["levels"][0]["levelFailedStrings"] = kTaunts;
        LevelFileReader::setDefaultPath(dir.write("levels.json", doc.dump()));
        eng::Prefs::SetInt("tutorialCompleted", 1);
        createPersistentObjects();
        world->loadSceneNow("Drenmoor");
        // Three seconds of frames let the battle set itself up before its controller is handed
        // out.
        run(3.f);
        return GameController::Instance()->gameSceneController.get();
    }
    // Sixty frames to the second, rounded: 1.6 s is 96 frames.
    void run(float seconds) { frames(int(seconds * 60.f + 0.5f)); }
    // Runs until the menu is back (at most the given seconds).
    UIScreensHandler* untilMenu(float seconds) {
        // Twenty-five seconds allow up to 1500 frames, but the loop ends on the first one that
        // finds the menu active. After a timeout the result is null, which the tests assert
        // against.
        for (int i = 0; i < int(seconds * 60.f) && world->activeSceneName() != "MainMenu"; ++i)
            frames(1);
        return world->activeSceneName() == "MainMenu"
                   ? eng::FindObjectOfType<UIScreensHandler>(true)
                   : nullptr;
    }
    // Only a button that takes input and is active along with its parents is found. A null result
    // can therefore mean a disabled or hidden button as well as a missing one, and tap() relies on
    // that to return false.
    eng::UIButton* button(const std::string& name) {
        auto b = eng::UiSystem::get().findButtons([&](const eng::UIButton& x) {
            return x.IsInteractable() && x.gameObject()->activeInHierarchy() &&
                   x.gameObject()->name == name;
        });
        return b.empty() ? nullptr : b[0];
    }
    // A finger on the button (press, then release a frame later); false when nothing there
    // takes the touch.
    bool tap(const std::string& name) {
        eng::UIButton* b = button(name);
        if (!b || !eng::UiSystem::get().tap(b)) return false;
        frames(2);
        return true;
    }
    // Wins by reaching the kill targets, six of type 0 and two of type 1, once the game has been
    // started. The assertion needs a void function and leaves only this helper on failure; the
    // calling test carries on.
    void winOnTargets(GameSceneController* gsc) {
        gsc->startGame();
        run(1.f);
        for (int i = 0; i < 6; ++i) gsc->IncrementEnemiesCountWithType(0);
        for (int i = 0; i < 2; ++i) gsc->IncrementEnemiesCountWithType(1);
        ASSERT_TRUE(gsc->isGameCompleted);
    }
};

}  // namespace

TEST_F(EndPanels, AWonBattleOpensTheCompletePanelThatPaysUnlocksAndShowsThreeStars) {
    // A balance other than zero shows whether the reward is added to the coins or replaces them.
    eng::Prefs::SetInt(keys::TotalCoins, 40);
    GameSceneController* gsc = enter(goodFile());
    ASSERT_NE(gsc, nullptr);
    winOnTargets(gsc);
    // Drops the sounds of the battle so far; the list read below starts at the win.
    clipsPlayed();
    UIScreensHandler* screens = untilMenu(25.f);
    ASSERT_NE(screens, nullptr);
    // The cheering soldier of the win carries the victory sound and its follow-up.
    auto won = clipsPlayed();
    // The victory sound may be either of the two, but exactly one of them must have played.
    EXPECT_TRUE(std::count(won.begin(), won.end(), "reward") +
                    std::count(won.begin(), won.end(), "spin_win") ==
                1);
    EXPECT_EQ(std::count(won.begin(), won.end(), "coin"), 1);
    EXPECT_EQ(screens->screenId, screen::Levels);
    ASSERT_TRUE(screens->LevelUp);
    EXPECT_TRUE(screens->LevelUp->activeInHierarchy());
    EXPECT_FALSE(screens->LevelFail->activeSelf());
    // Level 1 pays 20 a soldier and 30 a tank: 6 × 20 + 2 × 30.
    EXPECT_EQ(eng::Prefs::GetInt(keys::TotalCoins), 40 + 180);
    EXPECT_EQ(eng::Prefs::GetString("unlockedMissions"), "1_2");
    auto* panel = screens->LevelUp->GetComponent<LevelCompleteUIController>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->coinsEarnedLbl->text, "180");
    // The tank share alone: two tanks at 30 each.
    EXPECT_EQ(panel->tankPointLbl->text, "60");
    // The stars come in over time: none on arrival, all three within the next 96 frames, each with
    // its own sound.
    EXPECT_FALSE(panel->Star1->activeSelf());
    run(1.6f);
    EXPECT_TRUE(panel->Star1->activeSelf() && panel->Star2->activeSelf() &&
                panel->Star3->activeSelf());
    auto played = clipsPlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), "star"), 3);
    // Next stays on level selection; the panel is not shown (nor paid) again.
    ASSERT_TRUE(tap("NextButton"));
    run(0.5f);
    EXPECT_FALSE(screens->LevelUp->activeSelf());
    EXPECT_EQ(screens->screenId, screen::Levels);
    // Leaving level selection and entering it again would reopen the panel if the win were still
    // pending. The balance must stay at 40 + 180 = 220.
    screens->setScreen(screen::MainMenu);
    screens->setScreen(screen::Levels);
    EXPECT_FALSE(screens->LevelUp->activeSelf());
    EXPECT_EQ(eng::Prefs::GetInt(keys::TotalCoins), 220);
}

TEST_F(EndPanels, ALostBattleShowsALevelHintAndReplayLoadsTheBattleThroughTheLoadingScreen) {
    json doc = goodFile();
    // Two seconds on the clock and no kills, so the battle is lost when the time runs out.
    doc["missions"][0]["levels"][0]["levelTime"] = 2;
    GameSceneController* gsc = enter(doc);
    ASSERT_NE(gsc, nullptr);
    gsc->startGame();
    UIScreensHandler* screens = untilMenu(30.f);
    ASSERT_NE(screens, nullptr);
    EXPECT_EQ(screens->screenId, screen::Levels);
    ASSERT_TRUE(screens->LevelFail);
    EXPECT_TRUE(screens->LevelFail->activeInHierarchy());
    EXPECT_FALSE(screens->LevelUp->activeSelf());
    frames(1);
    // The panel covers level selection: nothing of it shows through the panel's backdrop.
    EXPECT_TRUE(eng::UiSystem::get().isTextVisible("MISSION FAILED"));
    EXPECT_FALSE(eng::UiSystem::get().isTextVisible("SELECT LEVEL"));
    auto* panel = screens->LevelFail->GetComponent<LevelFailedUI>();
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(std::find(kTaunts.begin(), kTaunts.end(), panel->failedString->text), kTaunts.end())
        << panel->failedString->text;
    // Nothing is paid or unlocked on a loss.
    EXPECT_EQ(eng::Prefs::GetString("unlockedMissions"), "1_1");
    EXPECT_EQ(eng::Prefs::GetInt(keys::TotalCoins), 0);
    // Failures are counted per level; this is the first one for level 1.
    EXPECT_EQ(eng::Prefs::GetInt(keys::failedGiftCount(1)), 1);
    eng::UIButton* replay = button("ReplayButton");
    ASSERT_NE(replay, nullptr);
    replay->invokeClick();  // the click itself, to see the screen before the scene goes
    // No frame has run since the click, so the loading screen must already be up through the
    // handler alone.
    EXPECT_EQ(screens->screenId, screen::Loading);
    EXPECT_TRUE(screens->allScreens[screen::Loading]->activeSelf());
    frames(2);
    EXPECT_EQ(world->activeSceneName(), "Drenmoor");
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    run(3.f);
    // Fetched anew, because the earlier controller went away with the first battle scene and the
    // old pointer must not be used.
    gsc = GameController::Instance()->gameSceneController.get();
    ASSERT_NE(gsc, nullptr);
    EXPECT_EQ(gsc->selectedlevel, 1);
}

TEST_F(EndPanels, TheFailedPanelsMainMenuButtonOpensTheMainMenuAndThirdFailureResetsTheCount) {
    // Two failures are already on record, so this loss is the third and takes the count back to 0.
    eng::Prefs::SetInt(keys::failedGiftCount(1), 2);
    json doc = goodFile();
    doc["missions"][0]["levels"][0]["levelTime"] = 2;
    GameSceneController* gsc = enter(doc);
    ASSERT_NE(gsc, nullptr);
    gsc->startGame();
    UIScreensHandler* screens = untilMenu(30.f);
    ASSERT_NE(screens, nullptr);
    // The default of -1 separates a stored 0 from a key that was removed.
    EXPECT_EQ(eng::Prefs::GetInt(keys::failedGiftCount(1), -1), 0);
    frames(1);
    ASSERT_TRUE(tap("MainMenuButton"));
    EXPECT_FALSE(screens->LevelFail->activeSelf());
    EXPECT_EQ(screens->screenId, screen::MainMenu);
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
}

namespace {

// The menu as a won battle leaves it, with the won level's progress in the store.
struct WonMenu : GameFixture {
    void SetUp() override {
        // The base fixture is set up first, before any object is created.
        GameFixture::SetUp();
        createPersistentObjects();
    }
    // Rebuilds what a won battle hands over and then loads the menu, which reads it on the way in.
    // Progress, selected level and flags must therefore all be set before the load. Each call
    // makes a new menu, so pointers from an earlier call are no longer valid.
    UIScreensHandler* comeBackWinning(int level, const std::string& progress) {
        eng::Prefs::SetString("unlockedMissions", progress);
        GameController* gc = GameController::Instance();
        gc->SelectedMission = 1;
        gc->SelectedLevel = level;
        // Called for their effect, not their result: they refresh the controller's cached progress
        // from the string just stored.
        gc->getUnlockedMissions();
        gc->getUnlockedLevels();
        gc->IsLevelSelection = gc->IsLevelUp = true;
        gc->IsLevelFail = false;
        world->loadSceneNow("MainMenu");
        frames(2);
        return eng::FindObjectOfType<UIScreensHandler>(true);
    }
    eng::UIButton* button(const std::string& name) {
        auto b = eng::UiSystem::get().findButtons([&](const eng::UIButton& x) {
            return x.IsInteractable() && x.gameObject()->activeInHierarchy() &&
                   x.gameObject()->name == name;
        });
        return b.empty() ? nullptr : b[0];
    }
    // A finger on the button (press, then release a frame later); false when nothing there
    // takes the touch.
    bool tap(const std::string& name) {
        eng::UIButton* b = button(name);
        if (!b || !eng::UiSystem::get().tap(b)) return false;
        frames(2);
        return true;
    }
};

}  // namespace

TEST_F(WonMenu, TheRatingRequestFollowsNextOnceWhenTheMissionReachesFourOrTenLevels) {
    struct Row {
        int level;
        const char* progress;
        bool rated;  // "HasRate" there before
        bool asks;
    };
    // Winning level 3 or 9 as the furthest level brings the mission to 4 or 10, and the request
    // appears. Level 5 leads to 6, which does not ask. Level 3 with progress at 7 is a replay and
    // opens nothing, and in the last row the request has been made before.
    const Row rows[] = {
        {3, "1_3", false, true},  {9, "1_9", false, true}, {5, "1_5", false, false},
        {3, "1_7", false, false}, {3, "1_3", true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.level) + " with " + r.progress);
        // An earlier row that asked has left the key behind, and it would silence the rows after
        // it.
        eng::Prefs::DeleteKey(keys::HasRate);
        // The stored value is 0 on purpose of the case: the key's presence alone must stop the
        // request.
        if (r.rated) eng::Prefs::SetInt(keys::HasRate, 0);
        UIScreensHandler* screens = comeBackWinning(r.level, r.progress);
        ASSERT_NE(screens, nullptr);
        ASSERT_TRUE(screens->LevelUp && screens->LevelUp->activeSelf());
        frames(40);
        ASSERT_TRUE(tap("NextButton"));
        eng::GameObject* rate = nullptr;
        // Goes through the world's objects directly, since the panel is still inactive at this
        // point.
        for (auto& o : world->objects())
            if (o->name == "RateUsPanel") rate = o.get();
        ASSERT_NE(rate, nullptr);
        EXPECT_FALSE(rate->activeSelf()) << "not before 0.1 s";
        // The tap has already used two frames, about 0.03 s. Six more make eight, about 0.13 s,
        // which is past the 0.1 s delay.
        frames(6);
        EXPECT_EQ(rate->activeSelf(), r.asks);
        // Showing the request writes the key itself, which is how it appears only once.
        EXPECT_EQ(eng::Prefs::HasKey(keys::HasRate), r.asks || r.rated);
    }
}

TEST_F(WonMenu, ALuckyLevelPaysItsBonusOnceAndPointsAtTheNextOpenOne) {
    // The status index counts lucky levels, not levels: 0 stands for level 3 and 1 for level 7,
    // the one collected below.
    eng::Prefs::SetInt(keys::luckyLevelStatus(0), 1);  // the bonus of level 3 is taken
    UIScreensHandler* screens = comeBackWinning(7, "1_7");
    ASSERT_NE(screens, nullptr);
    auto* lucky = screens->LevelUp->GetComponent<GameStatePanel>();
    ASSERT_NE(lucky, nullptr);
    EXPECT_EQ(lucky->ref_BonusText->text, "on Level:7");
    EXPECT_TRUE(lucky->ref_Bonus_btn->IsInteractable());
    EXPECT_TRUE(lucky->ref_HandPointing->activeSelf());
    EXPECT_FALSE(lucky->ref_Locker->activeSelf());
    frames(40);
    // The prize can be a medipack, a missile or the armour, so the three are added up and must
    // rise from 0 to 1 whichever is given. The default of -1 keeps an unset armour choice from
    // counting.
    auto stock = [] {
        return eng::Prefs::GetInt(keys::MedicPackCount) + eng::Prefs::GetInt("MissilesCount") +
               (eng::Prefs::GetInt("SelectedArmour", -1) == 1 ? 1 : 0);
    };
    ASSERT_EQ(stock(), 0);
    ASSERT_TRUE(tap("BonusButton"));
    EXPECT_TRUE(lucky->ref_congratsPanel->activeSelf());
    // Only the start of the message is fixed; the rest depends on the prize.
    EXPECT_NE(lucky->ref_bonusMsg->text.find("You have been awarded with 1 "), std::string::npos);
    EXPECT_EQ(stock(), 1);
    EXPECT_FALSE(tap("BonusButton")) << "one collection per window";
    frames(40);
    ASSERT_TRUE(tap("CongratsOk"));
    EXPECT_FALSE(lucky->ref_congratsPanel->activeSelf());
    // With 3 and 7 taken, the panel moves on to level 12, which has not been won, so the button is
    // disabled and the lock shown.
    EXPECT_EQ(lucky->ref_BonusText->text, "Clear Levl:12");
    EXPECT_FALSE(lucky->ref_Bonus_btn->IsInteractable());
    EXPECT_TRUE(lucky->ref_Locker->activeSelf());
    EXPECT_EQ(eng::Prefs::GetInt(keys::luckyLevelStatus(1)), 1);
    // Coming back to level 7 later finds 12 as the next open bonus, and pays nothing.
    screens = comeBackWinning(7, "1_9");
    // The menu was loaded again, so the panel has to be looked up in the new screens object; the
    // old pointer died with the previous scene.
    lucky = screens->LevelUp->GetComponent<GameStatePanel>();
    EXPECT_EQ(lucky->currentLuckyLevel, 12);
    EXPECT_EQ(lucky->ref_BonusText->text, "on Level:12");
    EXPECT_FALSE(lucky->ref_Bonus_btn->IsInteractable());
    EXPECT_EQ(stock(), 1);
}
