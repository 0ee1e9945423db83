// Saved progress, the unlock rules, the settings helpers and the run-long objects.
#include <gtest/gtest.h>

#include "core/Constants.h"
#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "core/SceneStart.h"
#include "support/GameFixture.h"

using namespace dm;
using eng::Prefs;

using GameStateTest = GameFixture;

// Instance() makes the holder object at once, but the progress key is written only when the first
// frame has run. The key is therefore checked on both sides of that frame.
TEST_F(GameStateTest, FirstStartWritesProgressAndReadsSoundAndMusicAsOn) {
    GameController* gc = GameController::Instance();
    EXPECT_EQ(gc->gameObject()->name, "-SingletonManager");
    EXPECT_FALSE(Prefs::HasKey(keys::unlockedMissions));
    frames(1);
    EXPECT_EQ(Prefs::GetString(keys::unlockedMissions), "1_1");
    EXPECT_EQ(gc->unlockedMissions(), 1);
    EXPECT_EQ(gc->unlockedLevels(), 1);
    EXPECT_TRUE(Constants::isSoundOn());
    EXPECT_TRUE(Constants::isMusicOn());
}

TEST_F(GameStateTest, UnlockNextStage) {
    // One win: the progress stored before it, the level won, the return value, and what the store
    // and the controller's cached values hold afterwards. The result is 0 when nothing opens, 1
    // when the next level opens and 2 when the mission's last level is won.
    struct Case {
        const char* progress;
        int mission, level;
        int result;
        const char* stored;
        int cachedMission, cachedLevel;
    };
    const Case cases[] = {
        {"1_7", 1, 7, 1, "1_8", 1, 8},      // the furthest level won
        {"1_7", 1, 3, 0, "1_7", 1, 7},      // an earlier level won
        {"1_7", 2, 7, 0, "1_7", 1, 7},      // another mission
        {"1_15", 1, 15, 2, "2_1", 2, 1},    // last level opens the next mission
        {"1_16", 1, 16, 0, "1_16", 1, 16},  // past the last level
        {"2_15", 2, 15, 2, "2_15", 3, 1},   // never stores a mission above 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.progress) + " win " + std::to_string(c.mission) + "-" +
                     std::to_string(c.level));
        Prefs::SetString(keys::unlockedMissions, c.progress);
        GameController* gc = GameController::Instance();
        // The same controller serves all rows, so Start is called by hand to read this row's
        // progress; otherwise the cached values of the row before would decide the outcome.
        gc->Start();
        gc->SelectedMission = c.mission;
        gc->SelectedLevel = c.level;
        EXPECT_EQ(gc->UnlockNextStage(), c.result);
        EXPECT_EQ(Prefs::GetString(keys::unlockedMissions), c.stored);
        EXPECT_EQ(gc->unlockedMissions(), c.cachedMission);
        EXPECT_EQ(gc->unlockedLevels(), c.cachedLevel);
    }
    // After the last level of mission 2 a re-read brings back 2_15.
    GameController* gc = GameController::Instance();
    // The get functions read the store again, while unlockedMissions() and unlockedLevels() return
    // the cached pair, which the last row left at 3 and 1.
    EXPECT_EQ(gc->getUnlockedMissions(), 2);
    EXPECT_EQ(gc->getUnlockedLevels(), 15);
}

TEST_F(GameStateTest, ProgressThatDoesNotSplitReadsAsFirstLevelAndStays) {
    struct Case {
        const char* text;
        int m, l;
    };
    // The text is split at underscores and its first two fields are used; further fields are
    // ignored and blanks around a number are accepted. If either field is empty, not a number or
    // too large, both values become 1, so "2_" reads as 1 and 1, not 2 and 1. 32767 still fits,
    // 99999 does not, and a negative mission is kept as it is.
    const Case cases[] = {{"abc", 1, 1},   {"1-5", 1, 1},   {"1_99999", 1, 1},
                          {"_3", 1, 1},    {"2_", 1, 1},    {" 2_ 3", 2, 3},
                          {"3_4_5", 3, 4}, {"-1_2", -1, 2}, {"32767_1", 32767, 1}};
    eng::Log::setQuiet(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Prefs::SetString(keys::unlockedMissions, c.text);
        GameController* gc = GameController::Instance();
        gc->Start();
        EXPECT_EQ(gc->unlockedMissions(), c.m);
        EXPECT_EQ(gc->unlockedLevels(), c.l);
        EXPECT_EQ(Prefs::GetString(keys::unlockedMissions), c.text) << "not rewritten by a read";
    }
    eng::Log::setQuiet(false);
}

TEST_F(GameStateTest, SoundAndMusicSettings) {
    struct Case {
        int stored;  // -1 = absent
        bool on;
    };
    // The stored number works as an off switch: absent or zero means on, anything else means off.
    for (Case c : {Case{-1, true}, Case{0, true}, Case{1, false}, Case{7, false}}) {
        // Clears the previous row's value, without which the absent case would not be absent. The
        // last pass also leaves the tutorial keys unset for the defaults checked below.
        Prefs::DeleteAll();
        if (c.stored >= 0) {
            Constants::setSound(c.stored);
            Constants::setMusic(c.stored);
        }
        EXPECT_EQ(Constants::isSoundOn(), c.on) << c.stored;
        EXPECT_EQ(Constants::isMusicOn(), c.on) << c.stored;
    }
    EXPECT_FALSE(Constants::isTutorialCompleted());
    EXPECT_EQ(Constants::GetCurrentTutorialStep(), 1);
    Constants::setTutorialComplete();
    Constants::SetCurrentTutorialStep(4);
    EXPECT_TRUE(Constants::isTutorialCompleted());
    EXPECT_EQ(Prefs::GetInt(keys::tutorialStep), 4);
}

TEST_F(GameStateTest, OnlyTheFirstGuardedObjectSurvives) {
    // Refs are used since one of the two objects is destroyed during the frame; which one is read
    // from whether its Ref still tests true.
    eng::Ref<eng::GameObject> a(eng::GameObject::Create("first"));
    a->AddComponent<DontDestroy>();
    eng::Ref<eng::GameObject> b(eng::GameObject::Create("second"));
    b->AddComponent<DontDestroy>();
    frames(1);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(a->scene(), eng::kPersistentScene);
}

TEST_F(GameStateTest, SingletonIsRemadeWhenItsObjectIsGone) {
    GameController* first = GameController::Instance();
    EXPECT_EQ(GameController::Instance(), first);
    eng::World::current().registerScene("SingletonTestScene", 90, [] {});
    world->loadSceneNow("SingletonTestScene");
    EXPECT_EQ(GameController::Instance(), first) << "the holder survives scene loads";
    eng::Destroy(first->gameObject());
    // Destruction needs a frame to take effect, so the singleton is asked for again only after it.
    frames(1);
    GameController* second = GameController::Instance();
    ASSERT_NE(second, nullptr);
    // The new address is not compared with the old one, since a new object may reuse the freed
    // memory; the holder's name is checked instead.
    EXPECT_EQ(second->gameObject()->name, "-SingletonManager");
    // A controller placed in a scene registers itself as the latest one.
    auto* placed = eng::GameObject::Create("placed")->AddComponent<GameController>();
    EXPECT_EQ(GameController::Instance(), placed);
}

TEST_F(GameStateTest, InitializerLoadsItsNamedSceneOnItsFirstFrameAndNothingWithoutAName) {
    // Scene 91 names the menu, scene 92 no scene.
    for (const auto& [scene, name] : {std::pair<int, std::string>{91, "MainMenu"}, {92, ""}}) {
        const std::string n = "InitializerTestScene" + std::to_string(scene);
        // The name is captured by value because the builder runs when the scene is loaded, after
        // the loop variable is gone.
        eng::World::current().registerScene(n, scene, [name] {
            createPersistentObjects();
            // levelName is set right after the component is added, before the frame in which the
            // initializer acts on it.
            eng::GameObject::Create("Initializer")->AddComponent<Initializer>()->levelName = name;
        });
    }
    world->loadSceneNow("InitializerTestScene91");
    frames(2);
    EXPECT_EQ(world->activeSceneName(), "MainMenu");
    EXPECT_EQ(world->activeSceneIndex(), kSceneMainMenu);
    EXPECT_NE(eng::GameObject::Find("SoundController"), nullptr) << "survives the load";
    world->loadSceneNow("InitializerTestScene92");
    // The count is taken after scene 92 has loaded. A scene that reloaded itself would keep the
    // same active name, and only this number would show it.
    const int loads = world->sceneLoadCount();
    frames(10);
    EXPECT_EQ(world->activeSceneName(), "InitializerTestScene92");
    EXPECT_EQ(world->sceneLoadCount(), loads);
}
