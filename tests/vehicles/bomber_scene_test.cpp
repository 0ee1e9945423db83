// Suicide bombers and fallen bases in the battle scene: a bomber runs in, counts down and
// blasts the bases that still stand; a fallen base is neither counted again nor repaired.
#include <gtest/gtest.h>

#include "VehicleBattle.h"
#include "battle/BaseDamageHandler.h"
#include "battle/BattleRecord.h"
#include "platform/physics/Collision.h"
#include "platform/ui/UIImage.h"
#include "vehicles/SuicideBomberHandler.h"

using namespace dm;
using nlohmann::json;
using vehicles_test::VehicleBattle;

namespace {

// The test level with three bases to lose and a bomber lane that ends in front of them.
json threeBaseFile() {
    // The edits go into a private copy of the document, which enter() dumps to a file in the
    // fixture's folder, so each test gets its own levels.
    json doc = battle_test::goodFile();
    doc["points"]["bomb_from"] = {0, 0, 45};
    // The lane runs straight down x = 0 from z = 45 to z = 16. The tests measure against these two
    // ends: still at 45 while waiting, near 16 on arrival.
    doc["points"]["bomb_to"] = {0, 0, 16};
    doc["bases"]["post"] = {{"pos", {-15, 0, 0}}, {"health", 100}, {"model", "tower"}};
    doc["scene"]["bomberStarts"] = json::array({"bomb_from"});
    doc["scene"]["bomberDestinations"] = json::array({"bomb_to"});
    auto& level = doc["missions"][0]["levels"][0];
    level["bases"] = json::array({"hq", "store", "post"});
    // The count has to agree with the three names listed above; SetUp checks that three bases came
    // out of it.
    level["NumberOfBase"] = 3;
    return doc;
}

// Puts each test into a running battle with the field cleared, so the health changes it measures
// come from what it sends itself.
struct BomberBattle : VehicleBattle {
    GameSceneController* gsc = nullptr;
    void SetUp() override {
        VehicleBattle::SetUp();
        gsc = enter(threeBaseFile());
        // A fatal failure here keeps the test body from running, so the tests can use gsc and
        // index Players 0 to 2 without checking again.
        ASSERT_NE(gsc, nullptr);
        ASSERT_EQ(gsc->Players.size(), 3u);
        gsc->startGame();
        run(0.5f);
        clearField();
    }
    // Returns the last bomber found one frame after the request, or null when there is none, so
    // callers assert on it first.
    SuicideBomberHandler* sendBomber() {
        gsc->SendBomber();
        frames(1);
        auto all = eng::FindObjectsOfType<SuicideBomberHandler>();
        return all.empty() ? nullptr : all.back();
    }
};

}  // namespace

TEST_F(BomberBattle, ABlastHurtsTheStandingBasesAndLeavesAFallenOneAlone) {
    // 100 health minus 100 damage tests the boundary: a base at exactly 0 must already count as
    // destroyed.
    gsc->Players[1]->DamageBase(100.f, false);  // exactly 0: fallen
    ASSERT_TRUE(gsc->Players[1]->isDestroyed());
    ASSERT_EQ(gsc->BasesDestoryed, 1);

    SuicideBomberHandler* bomber = sendBomber();
    ASSERT_NE(bomber, nullptr);
    // The reference is taken while the bomber lives. It turns false once the object is removed,
    // whereas the raw bomber pointer must not be used after that.
    eng::Ref<eng::GameObject> body = bomber->gameObject();
    // The wait stops on the first frame the flag is seen, so the 5.2 s run below is measured from
    // the start of the countdown.
    ASSERT_TRUE(runUntil(20.f, [&] { return bomber->isStartBombTime; })) << "never arrived";
    EXPECT_LT(glm::distance(body->transform()->position(), glm::vec3(0, 0, 16)), 2.5f);
    EXPECT_FLOAT_EQ(gsc->Players[0]->health, 100.f) << "no blast before the countdown";
    run(5.2f);
    EXPECT_TRUE(bomber->isDie);
    // One blast takes 30 from each standing base: 100 - 30 = 70.
    EXPECT_FLOAT_EQ(gsc->Players[0]->health, 70.f);
    EXPECT_FLOAT_EQ(gsc->Players[2]->health, 70.f);
    EXPECT_FLOAT_EQ(gsc->Players[1]->health, 0.f) << "a fallen base takes no more damage";
    // The 1 is from the DamageBase call above; a second count would make it 2.
    EXPECT_EQ(gsc->BasesDestoryed, 1) << "and is not counted again";
    EXPECT_FALSE(gsc->isGameOver) << "two of the three bases still stand";
    run(2.f);
    EXPECT_FALSE(body) << "the bomber is removed after its death";

    // A tool kit repairs the standing bases only.
    gsc->RefillHealth();
    EXPECT_FLOAT_EQ(gsc->Players[0]->health, 100.f);
    EXPECT_FLOAT_EQ(gsc->Players[1]->health, 0.f);
    EXPECT_EQ(gsc->Players[1]->gameObject()->tag, "Untagged");
    // The total agrees with the bases after the repair: 100 + 0 + 100.
    EXPECT_FLOAT_EQ(gsc->PlayerHealth_, 200.f);
}

TEST_F(BomberBattle, AShotBomberNeverBlastsAndItsBarEmpties) {
    SuicideBomberHandler* bomber = sendBomber();
    ASSERT_NE(bomber, nullptr);
    ASSERT_NE(bomber->healthbar, nullptr) << "the template carries its health bar";
    ASSERT_NE(bomber->arrow, nullptr) << "and its arrow";
    ASSERT_TRUE(runUntil(20.f, [&] { return bomber->isStartBombTime; }));
    // The count is read before the shots, so the check below is on the difference of one.
    const int killed = BattleRecord::last().killed[int(EnemyKind::Bomber)];

    // Real player bullets flown at its chest during the countdown: each one that strikes it
    // takes a hit off and the bar shows what is left.
    auto shoot = [&](const char* templ) {
        // The position is read again for each shot, which starts 6 units nearer the bases at chest
        // height and flies along +z into the bomber.
        const glm::vec3 at = bomber->transform()->position() + glm::vec3(0.f, 1.2f, 0.f);
        eng::Ref<eng::GameObject> shot(eng::Instantiate(templ, at + glm::vec3(0.f, 0.f, -6.f)));
        // A failed assertion leaves just this lambda; the test goes on to the checks after the
        // call.
        ASSERT_TRUE(shot);
        shot->transform()->setForward({0.f, 0.f, 1.f});
        // Gives the shot up to 30 frames, half a second, and stops early once it is gone or marked
        // for removal.
        for (int i = 0; i < 30 && shot && !shot->destroyPending(); ++i) frames(1);
    };
    const int full = bomber->hitsToDie;
    shoot("bullet_normal");
    EXPECT_EQ(bomber->hitsToDie, full - 1) << "a bullet that strikes it counts";
    EXPECT_LT(bomber->healthbar->fillAmount(), 1.f);
    EXPECT_FALSE(bomber->isDie);
    // With 8 hits left a plain bullet would leave 7, so dying from one shot shows the rocket's
    // larger count. Ten is more than 8, so the bar must also stop at 0.
    bomber->hitsToDie = 8;
    shoot("bullet_rocket_Player");  // a rocket counts as ten
    EXPECT_TRUE(bomber->isDie);
    EXPECT_FLOAT_EQ(bomber->healthbar->fillAmount(), 0.f);
    EXPECT_EQ(BattleRecord::last().killed[int(EnemyKind::Bomber)], killed + 1);
    // Six seconds outlasts the 5.2 s within which the blast test sees its explosion.
    run(6.f);
    for (const auto& b : gsc->Players) EXPECT_FLOAT_EQ(b->health, 100.f) << "it never went off";
}

TEST_F(BomberBattle, TheBarFacesThePlayerAndTheArrowPointsDown) {
    SuicideBomberHandler* bomber = sendBomber();
    ASSERT_NE(bomber, nullptr);
    ASSERT_NE(bomber->healthbar, nullptr);
    run(1.f);
    eng::GameObject* look = eng::GameObject::FindWithTag("BarToLook");
    ASSERT_NE(look, nullptr) << "the player's rig carries the object the bars face";
    eng::Transform* bar = bomber->healthbar->transform()->parent();
    ASSERT_NE(bar, nullptr);
    const glm::vec3 to = glm::normalize(look->transform()->position() - bar->position());
    // A dot product above 0.99 allows the bar to be about 8 degrees off.
    EXPECT_GT(glm::dot(bar->forward(), to), 0.99f);
    EXPECT_NEAR(bomber->arrow->transform()->localEulerAngles().x, 90.f, 0.5f);
}

// Uses the plain fixture because BomberBattle's SetUp would already have started the battle.
TEST_F(VehicleBattle, ABomberSentBeforeTheBattleStartsStandsStillUntilItDoes) {
    GameSceneController* gsc = enter(threeBaseFile());
    ASSERT_NE(gsc, nullptr);
    clearField();
    gsc->SendBomber();
    run(3.f);  // the briefing is up: the battle has not started
    auto bombers = eng::FindObjectsOfType<SuicideBomberHandler>();
    ASSERT_EQ(bombers.size(), 1u);
    SuicideBomberHandler* bomber = bombers[0];
    EXPECT_TRUE(bomber->isStart);
    // Half a unit of tolerance around the lane's start; running would have carried it towards z =
    // 16.
    EXPECT_LT(glm::distance(bomber->transform()->position(), glm::vec3(0, 0, 45)), 0.5f);
    gsc->startGame();
    ASSERT_TRUE(runUntil(20.f, [&] { return bomber->isStartBombTime; })) << "never ran";
}
