// The run summary's battle counts: each kind of enemy that entered and that the player
// destroyed (told apart by template: a patrol is not a soldier, a humvee not a tank), and
// every paid action the HUD took, read from whole headless battles.
#include <gtest/gtest.h>

#include "TestLevelFile.h"
#include "app/GameSession.h"
#include "battle/BattleRecord.h"
#include "battle/GameSceneController.h"
#include "battle/LevelFile.h"
#include "core/GameController.h"
#include "core/SceneStart.h"
#include "hud/UIController.h"
#include "platform/automation/Summary.h"
#include "platform/os/Application.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UiSystem.h"
#include "store/StoreManager.h"
#include "support/GameFixture.h"

using namespace dm;
using nlohmann::json;

TEST(BattleRecord, KindsComeFromTheTemplatesName) {
    const std::pair<const char*, const char*> cases[] = {
        {"wave_soldier(Clone)", "soldier"},
        {"older_soldier", "soldier"},
        {"paratrooper(Clone)", "soldier"},
        {"patrol_runner(Clone)", "patrol"},
        {"patrol_soldier", "patrol"},
        {"tank(Clone)", "tank"},
        {"humvee(Clone)", "humvee"},
        {"helicopter(Clone)", "helicopter"},
        {"vip_helicopter(Clone)", "helicopter"},
        {"bomber(Clone)", "bomber"},
        {"enemy_ship(Clone)", "other"},
        {"", "other"},
    };
    for (auto [name, kind] : cases) EXPECT_STREQ(enemyKindName(enemyKindOf(name)), kind) << name;
}

// The bot plays a small level whose soldier waves bring a patrol and whose first vehicle is a
// humvee: the summary counts each kind apart, and a won level destroyed all that came.
TEST(BattleSummary, CountsEachKindThatCameAndThatThePlayerDestroyed) {
    eng::Prefs::use(eng::makeMemoryPrefsStore());
    eng::Prefs::SetInt("tutorialCompleted", 1);
    eng::Application::resetQuit();
    battle_test::TempDir dir;
    json doc = battle_test::goodFile();
    json& level = doc["missions"][0]["levels"][0];
    level["enemyWavesMeta"] = json::array(
        {{{"at", "r0"}, {"template", "patrol_soldier"}, {"path", "road"}, {"Health", 100}}});
    level["tankParams"]["initialMeta"][0]["template"] = "humvee";
    SessionOptions opts;
    opts.levelFile = dir.write("levels.json", doc.dump());
    opts.scene = "Drenmoor";
    opts.autoplay = true;
    opts.seed = 3;
    GameSession session(opts);
    ASSERT_TRUE(session.start(nullptr));
    for (int f = 0; f < 60 * 240 && session.step(); ++f) {
    }
    const json s = json::parse(session.summaryLine());
    ASSERT_EQ(s["result"], "won") << s.dump();
    // 3 soldiers at the start; the wave at 2 kills takes the patrol of the fixed list, then 2
    // soldiers of the next group (6 soldiers in all). One humvee at the start, one tank later.
    const json came = s["spawned"];
    EXPECT_EQ(came["soldier"], 5) << s.dump();
    EXPECT_EQ(came["patrol"], 1);
    EXPECT_EQ(came["humvee"], 1);
    EXPECT_EQ(came["tank"], 1);
    EXPECT_EQ(came["helicopter"], 0);
    EXPECT_EQ(came["other"], 0);
    const json killed = s["killed"];
    for (const char* kind : {"soldier", "patrol", "humvee", "tank", "helicopter", "other"})
        EXPECT_EQ(killed[kind], came[kind]) << kind;
    EXPECT_LE(killed["bomber"].get<int>(), came["bomber"].get<int>());
    // The kill target counts soldiers and patrols as soldiers, humvees as tanks.
    EXPECT_EQ(killed["soldier"].get<int>() + killed["patrol"].get<int>(), s["kills"]["soldiers"]);
    EXPECT_EQ(killed["tank"].get<int>() + killed["humvee"].get<int>(), s["kills"]["tanks"]);
    EXPECT_TRUE(s["used"].is_object());
}

namespace {

struct SummaryUses : GameFixture {
    battle_test::TempDir dir;
    UIController* hud = nullptr;
    StoreManager* inv = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        LevelFileReader::setDefaultPath(dir.write("levels.json", battle_test::goodFile().dump()));
        eng::Prefs::SetInt("tutorialCompleted", 1);
        createPersistentObjects();
        world->loadSceneNow("Drenmoor");
        frames(180);
        hud = eng::FindObjectOfType<UIController>();
        inv = GameController::Instance()->storeManager.get();
        ASSERT_TRUE(hud && inv);
        hud->start();
        frames(30);
    }
    void tap(const std::string& name) {
        auto found = eng::UiSystem::get().findButtons(
            [&](const eng::UIButton& b) { return b.gameObject()->name == name; });
        ASSERT_EQ(found.size(), 1u) << name;
        EXPECT_TRUE(eng::UiSystem::get().tap(found[0])) << name << " is covered";
        frames(3);
    }
    json used() { return eng::RunSummary::build(json::object())["used"]; }
};

}  // namespace

TEST_F(SummaryUses, EveryPaidActionOfTheHudIsCountedOnceItIsTaken) {
    EXPECT_EQ(used(), (json{{"missiles", 0},
                            {"grenades", 0},
                            {"air_strikes", 0},
                            {"kits", 0},
                            {"armour", 0},
                            {"silencer", 0}}));
    inv->GiveMissile(3 - inv->GetMissileCount());
    inv->GiveMediPack(1 - inv->GetMediPackCount());
    inv->GiveAirStrike(1 - inv->GetAirStrikeCount());
    tap("MissileBtn");
    tap("MissileBtn");  // inside the launcher's interval: nothing leaves, nothing is used
    tap("SilencerBtn");
    tap("MediPackBtn");
    tap("MediPackBtn");  // none left: the store is offered instead
    hud->storePopUpCancel(0);
    hud->useKit(Kit::AirStrike);
    hud->useKit(Kit::Armour);
    hud->useKit(Kit::Grenade);
    EXPECT_EQ(used(), (json{{"missiles", 1},
                            {"grenades", 1},
                            {"air_strikes", 1},
                            {"kits", 1},
                            {"armour", 1},
                            {"silencer", 1}}));
}
