// The bot's support actions in whole headless battles, each taken through the HUD as a
// player takes it and only when the field calls for it: a grenade at soldiers bunched where a
// throw lands, an air strike at a crowd in the zone of its position, armour when the bases
// come under heavy fire, the silencer when patrols are near enough to hear the gun.
#include <gtest/gtest.h>

#include <functional>

#include "app/GameSession.h"
#include "battle/BaseDamageHandler.h"
#include "battle/BattleRecord.h"
#include "battle/GameSceneController.h"
#include "battle/TestLevelFile.h"
#include "core/GameController.h"
#include "platform/os/Application.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/World.h"

using namespace dm;
using nlohmann::json;

namespace {

struct BotSupport : ::testing::Test {
    battle_test::TempDir dir;
    std::unique_ptr<GameSession> session;

    // A fresh profile holding the given stock (key, count).
    void SetUp() override {
        eng::Prefs::use(eng::makeMemoryPrefsStore());
        eng::Prefs::SetInt("tutorialCompleted", 1);
        eng::Application::resetQuit();
    }
    void stock(const std::vector<std::pair<std::string, int>>& items) {
        for (auto& [k, v] : items) eng::Prefs::SetInt(k, v);
    }
    void play(const json& doc) {
        session.reset();
        SessionOptions opts;
        opts.levelFile = dir.write("levels.json", doc.dump());
        opts.scene = "Drenmoor";
        opts.autoplay = true;
        opts.seed = 5;
        session = std::make_unique<GameSession>(opts);
        ASSERT_TRUE(session->start(nullptr));
    }
    GameSceneController* battle() { return GameController::Instance()->gameSceneController.get(); }
    // Runs until the battle has started (the bot presses the briefing's start button).
    void untilStarted() {
        for (int f = 0; f < 60 * 10 && !(battle() && battle()->isGameStarted); ++f) session->step();
        ASSERT_TRUE(battle() && battle()->isGameStarted);
    }
    void run(float seconds, const std::function<void(int)>& each = nullptr) {
        for (int f = 0; f < int(seconds * 60.f) && session->step(); ++f)
            if (each) each(f);
    }
    int used(PaidUse u) const { return BattleRecord::last().used[size_t(u)]; }
};

// Three soldiers whose spawn and firing spots are bunched some 25 m out along the
// character's throwing line from the centre position.
json bunchedSoldiers() {
    json doc = battle_test::goodFile();
    doc["points"]["g1"] = {4, 0, 33};
    doc["points"]["g2"] = {6, 0, 34};
    doc["points"]["g3"] = {5, 0, 36};
    json& level = doc["missions"][0]["levels"][0];
    for (int i = 0; i < 3; ++i) {
        const std::string p = "g" + std::to_string(i + 1);
        level["chunks"][0][i]["at"] = p;
        level["chunks"][0][i]["destination"] = p;
    }
    return doc;
}

}  // namespace

TEST_F(BotSupport, ThrowsAGrenadeAtSoldiersBunchedWhereItLands) {
    play(bunchedSoldiers());
    untilStarted();
    run(3.f);
    EXPECT_GE(used(PaidUse::Grenade), 1);

    // Soldiers far out and spread apart draw no grenade.
    session.reset();
    SetUp();
    play(battle_test::goodFile());
    untilStarted();
    run(3.f);
    EXPECT_EQ(used(PaidUse::Grenade), 0);
}

TEST_F(BotSupport, CallsAnAirStrikeOnACrowdInTheZoneOnlyWhileItOwnsOne) {
    // A zone wide enough to hold the small level's three soldiers and its tank at the start.
    stock({{"AirStrikeCount", 1}});
    json doc = battle_test::goodFile();
    doc["scene"]["centerZone"]["radius"] = 150;
    play(doc);
    untilStarted();
    run(8.f);
    EXPECT_EQ(used(PaidUse::AirStrike), 1);
    EXPECT_EQ(eng::Prefs::GetInt("AirStrikeCount", -1), 0);
    run(8.f);
    EXPECT_EQ(used(PaidUse::AirStrike), 1) << "none left, none called";
}

TEST_F(BotSupport, PutsArmourOnWhenTheBasesComeUnderHeavyFire) {
    stock({{"PurchaseArmour0", 1}, {"SelectedArmour", 0}, {"armour_selected", 0}});
    play(battle_test::goodFile());
    untilStarted();
    run(3.f);
    EXPECT_EQ(used(PaidUse::Armour), 0) << "no heavy fire yet";
    // Heavy fire: the base loses a fifth of its health within a second.
    run(1.f, [this](int f) {
        if (f % 20 == 0) battle()->Players[0]->DamageBase(7.f, false);
    });
    run(1.f);
    EXPECT_EQ(used(PaidUse::Armour), 1);
    ASSERT_TRUE(battle()->shieldObj);
    EXPECT_TRUE(battle()->shieldObj->activeInHierarchy());
}

TEST_F(BotSupport, FitsTheSilencerWhenPatrolsCouldHearTheGun) {
    stock({{"MissilesCount", 3}});
    json doc = battle_test::goodFile();
    play(doc);
    untilStarted();
    run(4.f);
    EXPECT_EQ(used(PaidUse::Silencer), 0) << "no patrol about";
    // Two patrols come in some 100 m out: beyond their range to engage, within hearing.
    for (float x : {-10.f, 10.f}) {
        eng::GameObject* p = eng::Instantiate("patrol_soldier");
        ASSERT_NE(p, nullptr);
        p->transform()->setPosition({x, 0.f, 110.f});
    }
    run(6.f);
    EXPECT_EQ(used(PaidUse::Silencer), 1);
    EXPECT_EQ(eng::Prefs::GetInt("MissilesCount", -1), 2);
}
