// Mission and level selection in the menu scene: the locks follow the stored progress, a
// locked press does nothing, an open level shows its panel from the level file, Start leads
// to the weapon screen, and the screen shows the end-of-battle panel once on return.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/LevelFile.h"
#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "frontend/DynamicScrollView.h"
#include "frontend/LevelSelectionUI.h"
#include "frontend/MissionSelectionUI.h"
#include "frontend/UIScreensHandler.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UiSystem.h"
#include "store/StoreWeaponUiController.h"
#include "support/GameFixture.h"

using namespace dm;
using eng::Prefs;

namespace {

// Drives the menu by tapping buttons by name and checks what follows: the screen shown, the lock
// covers, the highlight, the panels and the choice held by the game controller. open() loads the
// menu on a given progress and finds the three components that the other helpers read, so it must
// run first. From there toMission() taps through the map to the level row, and screenId tells
// where the taps have led: 1 is the map, 2 the levels, 11 the weapons. One test checks the panel's
// figures on a hand-built level file, without a scene.
struct Selection : GameFixture {
    UIScreensHandler* screens = nullptr;
    LevelSelectionUI* levels = nullptr;
    MissionSelectionUI* missions = nullptr;

    void open(const char* progress = nullptr) {
        // Progress is stored before the persistent objects and the scene are made, so what they
        // read at start is already this value. It is written as mission_level, such as 2_3; null
        // leaves the store alone.
        if (progress) Prefs::SetString(keys::unlockedMissions, progress);
        createPersistentObjects();
        world->loadSceneNow("MainMenu");
        frames(2);
        screens = eng::FindObjectOfType<UIScreensHandler>();
        levels = eng::FindObjectOfType<LevelSelectionUI>(true);
        missions = eng::FindObjectOfType<MissionSelectionUI>(true);
        ASSERT_TRUE(screens && levels && missions);
    }
    // Presses the one visible button of that name, as a finger would.
    bool tap(const std::string& name) {
        auto b = eng::UiSystem::get().findButtons([&](const eng::UIButton& x) {
            return x.gameObject()->name == name && x.IsInteractable();
        });
        // No match and several matches both fail, so a test cannot press the wrong button of a
        // shared name unnoticed.
        if (b.size() != 1) return false;
        // The result says that the press was delivered, not that it changed something: a tap on a
        // locked level also returns true. The frames after it let the screen change take effect.
        bool ok = eng::UiSystem::get().tap(b[0]);
        frames(3);
        return ok;
    }
    // Drags the level row so that level n is in view, then taps it.
    bool tapLevel(int n) {
        auto* row = levels->GetComponent<DynamicScrollView>();
        eng::UIScrollView* view = row ? row->scrollRect.get() : nullptr;
        if (!view || !view->content) return false;
        // The row goes back to its start first, so the drag does not add to an earlier one. Levels
        // lie 170 units apart: level 12 needs -170 * 11 = -1870.
        view->content->anchoredPosition.x = 0.f;
        view->scrollBy({-170.f * float(n - 1), 0.f});
        frames(1);
        return tap(std::to_string(n));
    }
    // clipsPlayed() hands over the clips since its last call, so a bare clicks() whose result is
    // dropped clears the sounds of earlier presses.
    int clicks() {
        int n = 0;
        for (const std::string& c : clipsPlayed()) n += c == "button_click";
        return n;
    }
    // Whether level n's lock cover shows.
    bool locked(int n) { return levels->stagesArray.at(size_t(n - 1))->activeSelf(); }
    // The stored objects are the lock covers, so an active one means locked. Missions count from
    // 1, and at() throws for a number outside the list.
    bool missionLocked(int n) { return missions->missions.at(size_t(n - 1))->activeSelf(); }
    // Levels whose selection highlight shows.
    std::vector<int> highlighted() {
        std::vector<int> out;
        // The highlight is reached through the lock cover: up to its parent, then to the first
        // child. Reordering the children of a level button would break this.
        for (size_t i = 0; i < levels->stagesArray.size(); ++i)
            if (levels->stagesArray[i]
                    ->transform()
                    ->parent()
                    ->GetChild(0)
                    ->gameObject()
                    ->activeSelf())
                out.push_back(int(i) + 1);
        return out;
    }
    // Needs a screen that shows PlayButton. Each arrival is asserted, so a failure tells which of
    // the two steps went wrong.
    void toMission(int m) {
        ASSERT_TRUE(tap("PlayButton"));
        ASSERT_EQ(screens->screenId, 1);
        ASSERT_TRUE(tap(std::to_string(m)));
        ASSERT_EQ(screens->screenId, 2);
    }
};

}  // namespace

TEST_F(Selection, AFreshProfileOpensMissionOneLevelOneOnly) {
    open();
    toMission(1);
    ASSERT_EQ(missions->missions.size(), 2u);
    EXPECT_FALSE(missionLocked(1));
    EXPECT_TRUE(missionLocked(2));
    ASSERT_EQ(levels->stagesArray.size(), 15u);
    EXPECT_FALSE(locked(1));
    for (int n = 2; n <= 15; ++n) EXPECT_TRUE(locked(n)) << n;
    // No level has been tapped yet: choosing the mission is what selects level 1, highlights it
    // and opens the reward panel.
    EXPECT_EQ(GameController::Instance()->SelectedLevel, 1);
    EXPECT_EQ(highlighted(), std::vector<int>{1});
    EXPECT_TRUE(levels->RewardPanel->activeSelf());
}

TEST_F(Selection, StoredProgressOpensEveryLevelOfAFinishedMissionAndUpToItsLevelInTheNext) {
    open("2_3");
    EXPECT_FALSE(missionLocked(1));
    EXPECT_FALSE(missionLocked(2));
    toMission(2);
    EXPECT_EQ(GameController::Instance()->SelectedMission, 2);
    // Both sides are booleans: level 3 must give false and level 4 true, so the edge of the stored
    // progress is tested from both sides.
    for (int n = 1; n <= 15; ++n) EXPECT_EQ(locked(n), n > 3) << n;
    EXPECT_EQ(GameController::Instance()->SelectedLevel, 3) << "the furthest level starts selected";
    EXPECT_EQ(highlighted(), std::vector<int>{3});

    // Back to the map and into the finished mission: all its levels open ...
    ASSERT_TRUE(tap("CloseButton"));
    ASSERT_EQ(screens->screenId, 1);
    ASSERT_TRUE(tap("1"));
    ASSERT_EQ(screens->screenId, 2);
    for (int n = 1; n <= 15; ++n) EXPECT_FALSE(locked(n)) << n;
    ASSERT_TRUE(tapLevel(12));
    EXPECT_EQ(GameController::Instance()->SelectedLevel, 12);
    // ... and the next mission's locks come back when it is chosen again.
    ASSERT_TRUE(tap("CloseButton"));
    ASSERT_EQ(screens->screenId, 1);
    ASSERT_TRUE(tap("2"));
    ASSERT_EQ(screens->screenId, 2);
    EXPECT_TRUE(locked(4));
    ASSERT_TRUE(tapLevel(12));
    // Level 12 was chosen in the finished mission a moment ago, so this also shows that the
    // earlier choice is not carried into a mission where it is locked.
    EXPECT_NE(GameController::Instance()->SelectedLevel, 12);
}

TEST_F(Selection, LockedMissionsAndLevelsIgnoreThePressWithoutASound) {
    open();
    ASSERT_TRUE(tap("PlayButton"));
    // Throws away the click of PlayButton, so the count below belongs to the locked mission alone.
    clicks();
    ASSERT_TRUE(tap("2"));
    EXPECT_EQ(screens->screenId, 1);
    EXPECT_EQ(GameController::Instance()->SelectedMission, 1);
    EXPECT_EQ(clicks(), 0);
    ASSERT_TRUE(tap("1"));
    clicks();
    ASSERT_TRUE(tapLevel(5));
    EXPECT_EQ(GameController::Instance()->SelectedLevel, 1);
    EXPECT_EQ(highlighted(), std::vector<int>{1});
    EXPECT_EQ(clicks(), 0);
}

TEST_F(Selection, AnOpenLevelShowsItsTargetsFromTheLevelFileAndStartLeadsToTheWeapons) {
    open("1_15");
    toMission(1);
    std::vector<std::string> faults;
    // Reads the file at the default path, so the expected figures follow the level data and need
    // no change when it is edited.
    LevelFile file = LevelFileReader::read(LevelFileReader::defaultPath(), &faults);
    ASSERT_TRUE(faults.empty());
    for (int n : {2, 9, 15}) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(tapLevel(n));
        const LevelDef& l = file.missions[0].levels[size_t(n - 1)];
        // A level without a record for a vehicle has none of that kind, and reading the count
        // without this test would go through an empty value.
        int humvees = l.HumveeParams ? l.HumveeParams->enemiesCount : 0;
        int helis = l.HeliParams ? l.HeliParams->enemiesCount : 0;
        int tanks = l.tankParams ? l.tankParams->enemiesCount : 0;
        EXPECT_EQ(GameController::Instance()->SelectedLevel, n);
        EXPECT_EQ(highlighted(), std::vector<int>{n});
        EXPECT_EQ(levels->ShipsText->text, "Humvee to destroy : " + std::to_string(humvees));
        EXPECT_EQ(levels->HeliText->text, "Helicopter to destroy : " + std::to_string(helis));
        // The total includes the vehicles, so the soldiers are what remains; tanks are taken off
        // too, though only humvees and helicopters have their own line checked here.
        EXPECT_EQ(
            levels->enemyText->text,
            "Terrorists to target : " + std::to_string(l.totalEnemies - humvees - helis - tanks));
        EXPECT_GT(std::stoi(levels->RewardText->text), 0);
    }
    clicks();
    ASSERT_TRUE(tap("StartButton"));
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(screens->screenId, 11);
    EXPECT_TRUE(screens->isBackFromLevelScreen);
    auto* weapons = eng::FindObjectOfType<StoreWeaponUiController>();
    ASSERT_NE(weapons, nullptr);
    ASSERT_TRUE(weapons->playButton);
    EXPECT_TRUE(weapons->playButton->activeInHierarchy()) << "the weapon screen offers Play";
    screens->BackOfScreen();
    EXPECT_EQ(screens->screenId, 2) << "back from the weapons returns to the levels";
    // Level 15 was the last one tapped in the loop, and going to the weapons and back must not
    // reset it.
    EXPECT_EQ(GameController::Instance()->SelectedLevel, 15);
    EXPECT_EQ(highlighted(), std::vector<int>{15}) << "the choice stays on a later visit";

    // Back on the levels: the map, no panel, no highlight.
    ASSERT_TRUE(tap("CloseButton"));
    EXPECT_EQ(screens->screenId, 1);
    EXPECT_FALSE(levels->RewardPanel->activeSelf());
    EXPECT_TRUE(highlighted().empty());
}

TEST(LevelPanel, TargetsAndRewardComeFromTheLevelsCounts) {
    LevelFile f;
    f.missions.resize(1);
    auto vehicles = [](int n) {
        VehicleDef v;
        v.enemiesCount = n;
        return v;
    };
    LevelDef a;
    a.totalEnemies = 20;
    // All three kinds get different counts, so a mix-up between them would show in the results.
    a.tankParams = vehicles(3), a.HeliParams = vehicles(2), a.HumveeParams = vehicles(1);
    LevelDef b;  // no vehicle records at all
    b.totalEnemies = 7;
    f.missions[0].levels = {a, b};
    // Fills the mission up to ten levels, because the points depend on the level's place: index 5
    // is level 6 and index 9 is level 10.
    for (int i = 0; i < 8; ++i) f.missions[0].levels.push_back(a);
    std::vector<LevelPanelFacts> got = levelPanelFacts(f, 1);
    ASSERT_EQ(got.size(), 10u);
    // 20 in total less 3 tanks, 2 helicopters and 1 humvee leaves 14 soldiers.
    EXPECT_EQ(got[0].soldiers, 14);
    EXPECT_EQ(got[0].humvees, 1);
    EXPECT_EQ(got[0].helicopters, 2);
    // 280 for soldiers, 90 for tanks and 70 for helicopters make 440; the humvee adds nothing to
    // the reward.
    EXPECT_EQ(got[0].reward, 14 * 20 + 3 * 30 + 2 * 35);
    EXPECT_EQ(got[1].soldiers, 7);
    EXPECT_EQ(got[1].reward, 7 * 20);
    EXPECT_EQ(got[5].reward, 14 * 30 + 3 * 40 + 2 * 45) << "level 6 pays at the higher points";
    // Level 10 raises only the vehicle points over level 6: 420 + 150 + 110 = 680, against 420 +
    // 120 + 90 = 630.
    EXPECT_EQ(got[9].reward, 14 * 30 + 3 * 50 + 2 * 55);
    // Missions count from 1, so 2 lies past the end of this file and 0 before its start; both give
    // an empty list.
    EXPECT_TRUE(levelPanelFacts(f, 2).empty());
    EXPECT_TRUE(levelPanelFacts(f, 0).empty());
}

TEST_F(Selection, AWonBattleShowsTheCompletePanelOnceAndLeavesTheFailFlag) {
    GameController* gc = GameController::Instance();
    gc->IsLevelSelection = true;
    gc->IsLevelUp = true;
    gc->IsLevelFail = false;
    // The flags are set before the menu loads, because loading it is what uses them: it opens on
    // the levels and clears the selection and win flags.
    open();
    EXPECT_EQ(screens->screenId, 2);
    EXPECT_FALSE(gc->IsLevelSelection);
    EXPECT_FALSE(gc->IsLevelUp);

    // Plain objects take the panels' places, both switched off, so one that is active later was
    // switched on by a visit to the level screen.
    eng::GameObject* up = eng::GameObject::Create("StandInLevelUp");
    eng::GameObject* fail = eng::GameObject::Create("StandInLevelFail");
    up->SetActive(false), fail->SetActive(false);
    levels->LevelUp = up, levels->LevelFail = fail;
    // Leaving for another screen and returning makes a new visit, this time with the flags already
    // used up.
    screens->setScreen(0);
    screens->setScreen(2);
    EXPECT_FALSE(up->activeSelf()) << "a later visit does not repeat the panel";

    gc->IsLevelSelection = true, gc->IsLevelFail = true;  // a lost battle
    screens->setScreen(0);
    screens->setScreen(2);
    EXPECT_TRUE(fail->activeSelf());
    EXPECT_FALSE(up->activeSelf());
    EXPECT_TRUE(gc->IsLevelFail) << "kept until the next battle writes it";
}

TEST_F(Selection, TheMapReopensAtItsStartAndItsMarkerAndTiltMove) {
    open();
    ASSERT_TRUE(tap("PlayButton"));
    eng::Transform* map = missions->MissionRoot.get();
    ASSERT_NE(map, nullptr);
    glm::vec3 start = map->localPosition();
    // Moves the map as a drag would; leaving the screen must undo it, which the exact comparison
    // below checks.
    map->setLocalPosition(start + glm::vec3(-300, 0, 0));
    screens->setScreen(0);
    EXPECT_EQ(map->localPosition(), start);

    screens->setScreen(1);
    auto* marker = eng::FindObjectOfType<MapLocator>();
    ASSERT_NE(marker, nullptr);
    float z0 = marker->transform()->localEulerAngles().z;
    frames(2);
    // Angles wrap at 360, so the difference is folded into 0 to 360 and the shorter way round is
    // taken: from 2 to 354 degrees gives 352, and 360 - 352 = 8. The direction of the turn does
    // not matter.
    float turned = std::fmod(marker->transform()->localEulerAngles().z - z0 + 360.f, 360.f);
    EXPECT_NEAR(std::min(turned, 360.f - turned), 8.f, 0.01f) << "4 degrees a frame";
    eng::Time::setTimeScale(0.f);
    z0 = marker->transform()->localEulerAngles().z;
    frames(2);
    EXPECT_NEAR(marker->transform()->localEulerAngles().z, z0, 0.01f) << "stopped with time";
    // The time scale is global, so it is set back by hand before the test goes on.
    eng::Time::setTimeScale(1.f);

    auto* tilt = eng::FindObjectOfType<SliderControl>();
    ASSERT_TRUE(tilt && tilt->slide && tilt->obj);
    // No frame runs between this and the checks, so the new value has to reach the control and
    // tilt its object at once.
    tilt->slide->setValue(0.5f);
    EXPECT_FLOAT_EQ(tilt->sliderValue, 0.5f);
    EXPECT_NEAR(tilt->obj->localEulerAngles().x, 9.f, 0.01f);
}

TEST_F(Selection, AfterAWonLevelTheNextOneIsOpenAndSelectedOnceThePanelCloses) {
    GameController* gc = GameController::Instance();
    gc->IsLevelSelection = gc->IsLevelUp = true;
    gc->IsLevelFail = false;
    gc->SelectedMission = gc->SelectedLevel = 1;
    // Only level 1 is open in the stored progress, so level 2 can be open later only because the
    // menu handled the win.
    Prefs::SetString(keys::unlockedMissions, "1_1");
    gc->getUnlockedMissions(), gc->getUnlockedLevels();  // loaded, as after a battle
    open();
    frames(30);
    ASSERT_TRUE(screens->LevelUp && screens->LevelUp->activeSelf());
    EXPECT_FALSE(locked(2));
    EXPECT_TRUE(locked(3));
    EXPECT_EQ(gc->SelectedLevel, 1) << "the panel's bonus is for the level just won";
    // Closing the panel is what moves the choice from 1 to 2; until then it stays on the level
    // just won.
    ASSERT_TRUE(tap("NextButton"));
    EXPECT_EQ(gc->SelectedLevel, 2);
    EXPECT_EQ(highlighted(), std::vector<int>{2});
}
