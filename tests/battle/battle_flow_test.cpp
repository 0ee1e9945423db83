// Whole battles in the headless game, built from a level file by the battle scene: lost on
// time, lost on the bases, won on the targets, a refused level, and the outcome that is still
// reported after the game is back in the menu.
#include <gtest/gtest.h>

#include "TestLevelFile.h"
#include "app/GameSession.h"
#include "battle/BaseDamageHandler.h"
#include "battle/BattleRecord.h"
#include "battle/GameSceneController.h"
#include "battle/LevelFile.h"
#include "core/GameController.h"
#include "core/RunState.h"
#include "core/SceneStart.h"
#include "core/ScoreManager.h"
#include "core/SoundController.h"
#include "infantry/RunHandler.h"
#include "platform/automation/Summary.h"
#include "store/StoreManager.h"
#include "support/GameFixture.h"

using namespace dm;
using battle_test::goodFile;
using nlohmann::json;

namespace {

// Each test here writes its own level file, loads the battle scene on it and drives the controller
// directly. Simulated time moves only through run(), so every wait is a fixed number of frames.
struct BattleFlow : GameFixture {
    // The default level path set by enter() points into this directory, so it is a member and
    // lasts for the whole test.
    battle_test::TempDir dir;

    // Starts the battle scene on a level file and runs the set-up to the briefing.
    GameSceneController* enter(const json& doc) {
        // Must come before loadSceneNow(), because the scene builds its battle from the file at
        // the default path.
        LevelFileReader::setDefaultPath(dir.write("levels.json", doc.dump()));
        eng::Prefs::SetInt("tutorialCompleted", 1);  // no tutorial card stopping the clock
        createPersistentObjects();
        world->loadSceneNow("Drenmoor");
        run(3.f);
        // Null when the level was refused, so callers that go on to play must check it first.
        return GameController::Instance()->gameSceneController.get();
    }
    // Sixty frames make a second. Adding 0.5 rounds to the nearest frame, so a product that lands
    // just under a whole number does not lose one: 3 s gives 180 frames.
    void run(float seconds) { frames(int(seconds * 60.f + 0.5f)); }
    json summary() { return eng::RunSummary::build(json::object()); }
};

}  // namespace

TEST_F(BattleFlow, ALevelIsLostOnTimeAndTheOutcomeOutlivesTheBattleScene) {
    json doc = goodFile();
    // With 2 s on the clock, the check 1 s after startGame() still finds the battle running, and
    // the one at 3 s finds it lost.
    doc["missions"][0]["levels"][0]["levelTime"] = 2;
    GameSceneController* gsc = enter(doc);
    ASSERT_NE(gsc, nullptr);
    EXPECT_EQ(gsc->Players.size(), 1u);
    EXPECT_FLOAT_EQ(gsc->InitialHealth, 100.f);
    gsc->startGame();
    run(1.f);
    EXPECT_EQ(summary()["result"], "running");
    run(2.f);
    EXPECT_TRUE(gsc->isGameOver);
    EXPECT_EQ(summary()["result"], "lost");
    run(12.f);  // defeat sequence, the unanswered offer, the way back
    EXPECT_EQ(world->activeSceneName(), "MainMenu");
    EXPECT_TRUE(GameController::Instance()->IsLevelFail);
    json s = summary();
    EXPECT_EQ(s["result"], "lost");
    EXPECT_EQ(s["mission"], 1);
    EXPECT_EQ(s["level"], 1);
    EXPECT_EQ(s["targets"], (json{{"soldiers", 6}, {"tanks", 2}, {"helicopters", 0}}));
    EXPECT_EQ(s["kills"], (json{{"soldiers", 0}, {"tanks", 0}, {"helicopters", 0}}));
    // Health is a share of the whole, not points. Nothing hit the base, so a loss on time still
    // reports 1.0.
    EXPECT_EQ(s["health"], 1.0);
}

TEST_F(BattleFlow, ALevelIsLostWhenItsBasesAreDestroyed) {
    json doc = goodFile();
    auto& level = doc["missions"][0]["levels"][0];
    level["bases"] = json::array({"hq", "store"});
    // Kept equal to the length of the bases array above.
    level["NumberOfBase"] = 2;
    GameSceneController* gsc = enter(doc);
    ASSERT_NE(gsc, nullptr);
    ASSERT_EQ(gsc->Players.size(), 2u);
    gsc->startGame();
    run(1.f);
    // Two bases of 100 make 200 in all, so losing 40 leaves 160 / 200 = 0.8.
    gsc->Players[0]->DamageBase(40.f, false);
    EXPECT_NEAR(summary()["health"].get<double>(), 0.8, 1e-6);
    // The first base has now taken 120, more than its 100, yet the battle goes on while the second
    // one stands.
    gsc->Players[0]->DamageBase(80.f, false);
    EXPECT_FALSE(gsc->isGameOver);
    gsc->Players[1]->DamageBase(100.f, false);
    EXPECT_TRUE(gsc->isGameOver);
    EXPECT_EQ(summary()["result"], "lost");
    EXPECT_EQ(summary()["health"], 0.0);
}

TEST_F(BattleFlow, ALevelIsWonOnItsTargetsAndReportedAfterTheMenuLoads) {
    GameSceneController* gsc = enter(goodFile());
    ASSERT_NE(gsc, nullptr);
    gsc->startGame();
    run(1.f);
    // 15 of the single base's 100 leaves the 0.85 that is checked once the menu has loaded.
    gsc->Players[0]->DamageBase(15.f, false);
    // Type 0 counts as a soldier and type 1 as a tank. Six soldiers and one tank leave the level
    // one tank short, which shows that both targets must be met.
    for (int i = 0; i < 6; ++i) gsc->IncrementEnemiesCountWithType(0);
    gsc->IncrementEnemiesCountWithType(1);
    EXPECT_FALSE(gsc->isGameCompleted);
    gsc->IncrementEnemiesCountWithType(1);
    EXPECT_TRUE(gsc->isGameCompleted);
    run(20.f);
    EXPECT_EQ(world->activeSceneName(), "MainMenu");
    // The menu took the flags of a won level: level selection with the complete panel.
    EXPECT_FALSE(GameController::Instance()->IsLevelUp);
    EXPECT_FALSE(GameController::Instance()->IsLevelFail);
    json s = summary();
    EXPECT_EQ(s["result"], "won");
    EXPECT_EQ(s["kills"], (json{{"soldiers", 6}, {"tanks", 2}, {"helicopters", 0}}));
    EXPECT_NEAR(s["health"].get<double>(), 0.85, 1e-6);
}

TEST_F(BattleFlow, ALevelThatFailsTheCheckIsRefusedAndTheMenuReturns) {
    json doc = goodFile();
    // An empty chunks list is enough to make the level fail the check.
    doc["missions"][0]["levels"][0]["chunks"] = json::array();
    GameSceneController* gsc = enter(doc);
    EXPECT_EQ(gsc, nullptr);
    // enter() has already run 3 s, so the refusal notice is still up at that point; the next
    // second brings the menu back.
    EXPECT_NE(eng::GameObject::Find("LevelRefusedCanvas"), nullptr);
    run(1.f);
    EXPECT_EQ(world->activeSceneName(), "MainMenu");
    EXPECT_FALSE(BattleRecord::last().valid);
}

TEST_F(BattleFlow, AFileThatIsNotJsonIsRefusedToo) {
    // Written as raw text because enter() takes a parsed document and could not produce a broken
    // one.
    LevelFileReader::setDefaultPath(dir.write("levels.json", "{ this is not json"));
    createPersistentObjects();
    EXPECT_NO_THROW(world->loadSceneNow("Drenmoor"));
    run(4.f);
    EXPECT_EQ(world->activeSceneName(), "MainMenu");
}

TEST(BattleScript, ExpectBattleChecksTheBattleOfTheSession) {
    // There is no fixture here, so the test installs its own in-memory prefs before it sets any.
    eng::Prefs::use(eng::makeMemoryPrefsStore());
    battle_test::TempDir dir;
    json doc = goodFile();
    doc["missions"][0]["levels"][0]["levelTime"] = 1;
    eng::Prefs::SetInt("tutorialCompleted", 1);
    SessionOptions opts;
    opts.levelFile = dir.write("levels.json", doc.dump());
    opts.scene = "Drenmoor";
    // The first expectation holds and the second does not, so exactly one failure is recorded, and
    // its text names the state that was found.
    opts.scriptText = "wait 3\nexpect.battle running\nexpect.battle won\n";
    GameSession session(opts);
    std::vector<std::string> errors;
    ASSERT_TRUE(session.start(&errors));
    session.run();
    ASSERT_NE(session.script(), nullptr);
    ASSERT_EQ(session.script()->failures().size(), 1u);
    EXPECT_NE(session.script()->failures()[0].find("battle is running"), std::string::npos)
        << session.script()->failures()[0];

    std::vector<std::string> bad;
    eng::ScriptRunner runner;
    // An outcome word that the command does not know is rejected when the script loads, before
    // anything runs.
    EXPECT_FALSE(runner.loadText("expect.battle maybe\n", "s", &bad));
}

TEST(BattleSession, ASessionAfterABattleStartsWithNothingOfTheRunBefore) {
    eng::Prefs::use(eng::makeMemoryPrefsStore());
    eng::Prefs::SetInt("tutorialCompleted", 1);
    battle_test::TempDir dir;
    const std::string file = dir.write("levels.json", goodFile().dump());
    {
        // The inner scope destroys the first session before the second is built, so only static
        // state could carry over.
        SessionOptions opts;
        opts.scene = "Drenmoor";
        opts.quitAfter = 4.0;
        opts.levelFile = file;
        GameSession first(opts);
        ASSERT_TRUE(first.start(nullptr));
        first.run();
        // These asserts prove that the first run left something behind; without them the checks
        // below could pass on state that was never set.
        ASSERT_TRUE(BattleRecord::last().valid);
        ASSERT_TRUE(StoreManager::isCreated() && ScoreManager::isCreated() &&
                    SoundController::isCreated());
        // Both accessors return references to static flags, which are raised by hand so that the
        // second session has something to clear.
        RunHandler::IsFired() = true;
        DontDestroy::objCreated1() = true;
    }
    SessionOptions opts;
    opts.scene = "MainMenu";
    GameSession second(opts);
    // Checked before start(), so constructing the session must itself do the clearing.
    EXPECT_FALSE(BattleRecord::last().valid);
    EXPECT_EQ(BattleRecord::last().result, "running");
    EXPECT_FALSE(StoreManager::isCreated() || ScoreManager::isCreated() ||
                 SoundController::isCreated() || RunHandler::IsFired() ||
                 DontDestroy::objCreated1());
    // The second session names no level file, and must not inherit the first one's path.
    EXPECT_NE(LevelFileReader::defaultPath(), file);
    ASSERT_TRUE(second.start(nullptr));
    second.step();
    // The run-long managers are made again instead of being turned away as duplicates.
    EXPECT_NE(GameController::Instance()->scoreManager.get(), nullptr);
    EXPECT_NE(GameController::Instance()->soundController.get(), nullptr);
    // Compares addresses: the current run state has to be the very object this session holds, not
    // an equal one.
    EXPECT_EQ(&RunState::current(), &second.runState());
}
