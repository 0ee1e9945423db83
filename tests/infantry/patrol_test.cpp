// Patrolling and older soldiers in whole headless battles, built by the battle scene from a
// level file: a patrol that the fixed wave list sends walks its path, fires when the player
// comes within range, hides or moves on, and dies once; the player's fire gives him away to
// patrols farther out unless the silencer is on; a stop-and-fire patrol stops only at its stop
// points; an older soldier takes the player's bullets on its own hit points.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/BaseDamageHandler.h"
#include "battle/GameSceneController.h"
#include "battle/LevelFile.h"
#include "battle/LevelOrganiser.h"
#include "battle/ShippedBattle.h"
#include "battle/TestLevelFile.h"
#include "core/GameController.h"
#include "core/Names.h"
#include "core/SceneStart.h"
#include "infantry/CharacterEnemyFiring.h"
#include "infantry/DamageManagercs.h"
#include "infantry/Enemy.h"
#include "infantry/EnemyBehavior.h"
#include "infantry/EnemyHealth.h"
#include "infantry/RunHandler.h"
#include "platform/animation/Animator.h"
#include "platform/kits/WaypointMover.h"
#include "platform/kits/WaypointPath.h"
#include "platform/physics/BoxCollider.h"
#include "platform/time/Time.h"
#include "player/AllGameControllers.h"
#include "player/GernadeAI.h"
#include "player/WeaponController.h"
#include "support/GameFixture.h"

using namespace dm;
using battle_test::goodFile;
using nlohmann::json;
using Status = EnemyBehavior::EnemyStatus;

namespace {

// A path as a list of point names, the points added to the file.
void addPath(json& doc, const std::string& name, const std::vector<glm::vec3>& pts) {
    json names = json::array();
    for (size_t i = 0; i < pts.size(); ++i) {
        const std::string p = name + std::to_string(i);
        doc["points"][p] = {pts[i].x, pts[i].y, pts[i].z};
        names.push_back(p);
    }
    doc["paths"][name] = names;
}

json fixedSoldier(const std::string& templ, const std::string& path, json stops = {2, 4}) {
    return {{"at", path + "0"},
            {"template", templ},
            {"path", path},
            {"stopPoint", stops},
            {"Health", 100}};
}

struct PatrolBattle : GameFixture {
    battle_test::TempDir dir;
    GameSceneController* gsc = nullptr;

    // The test level with these soldiers on its fixed wave list; two paths: "beat" within the
    // patrols' range of the player's centre position (0, 6, 10), "far" beyond it but within
    // earshot.
    json level(const json& fixed) {
        json doc = goodFile();
        addPath(doc, "beat", {{-20, 0, 62}, {-8, 0, 60}, {4, 0, 58}, {16, 0, 60}, {28, 0, 62}});
        addPath(doc, "far", {{-30, 0, 120}, {-10, 0, 118}, {10, 0, 118}, {30, 0, 120}});
        doc["missions"][0]["levels"][0]["enemyWavesMeta"] = fixed;
        return doc;
    }
    // Enters the battle, starts it and waits for the alert.
    void enter(const json& doc) {
        LevelFileReader::setDefaultPath(dir.write("levels.json", doc.dump()));
        eng::Prefs::SetInt("tutorialCompleted", 1);
        createPersistentObjects();
        world->loadSceneNow("Drenmoor");
        run(3.f);
        gsc = GameController::Instance()->gameSceneController.get();
        ASSERT_NE(gsc, nullptr);
        gsc->startGame();
        for (int i = 0; i < 8 * 60 && !gsc->canAlert; ++i) frames(1);
        ASSERT_TRUE(gsc->canAlert);
    }
    // Two soldier kills start soldier wave 1, which sends the fixed list first.
    std::vector<eng::GameObject*> sendFixedWave(const std::string& templ, size_t n) {
        gsc->IncrementEnemiesCountWithType(0);
        gsc->IncrementEnemiesCountWithType(0);
        run(1.f);
        std::vector<eng::GameObject*> out;
        for (eng::GameObject* g : eng::GameObject::FindGameObjectsWithTag(tags::Enemy))
            if (g->name == templ + "(Clone)") out.push_back(g);
        EXPECT_EQ(out.size(), n) << templ;
        return out;
    }
    void run(float seconds) { frames(int(seconds * 60.f + 0.5f)); }
    int soldierKills() const { return gsc->missionProgress.listOfTask[0]; }
    // Rounds the soldier's gun has fired.
    static int shotsOf(eng::GameObject* soldier) {
        return soldier->GetComponent<CharacterEnemyFiring>()->fireCount;
    }
};

}  // namespace

TEST_F(PatrolBattle, APatrolWalksItsPathFiresInRangeMovesOnAndDiesOnce) {
    enter(level(json::array({fixedSoldier("patrol_soldier", "beat")})));
    auto patrols = sendFixedWave("patrol_soldier", 1);
    ASSERT_EQ(patrols.size(), 1u);
    eng::GameObject* p = patrols[0];
    auto* b = p->GetComponent<EnemyBehavior>();
    auto* mover = p->GetComponent<eng::WaypointMover>();
    ASSERT_TRUE(b && mover);
    EXPECT_EQ(b->stopPoint, (std::vector<int>{2, 4})) << "the spawn point's stops";

    // In range from the start: the first look at the player starts a firing spell, which
    // stops the walk; the shooting clip fires the rounds.
    const glm::vec3 before = p->transform()->position();
    run(1.5f);
    EXPECT_EQ(b->current_status, Status::Shooting);
    EXPECT_FALSE(mover->isMoving());
    EXPECT_TRUE(p->GetComponent<eng::Animator>()->isInState("fire"));
    run(1.5f);
    EXPECT_GE(shotsOf(p), 3);

    // The spell ends after 3 to 5 s: it walks on along its path.
    run(3.f);
    EXPECT_EQ(b->current_status, Status::Hide);
    EXPECT_TRUE(mover->isMoving());
    EXPECT_GE(mover->speed, 4.f);
    EXPECT_LE(mover->speed, 6.f);
    run(1.f);
    EXPECT_GT(glm::distance(p->transform()->position(), before), 3.f);
    EXPECT_GE(mover->currentIndex(), 0);
    // 9 s after the last spell began, the player still in range: the next spell.
    for (int i = 0; i < 6 * 60 && b->current_status != Status::Shooting; ++i) frames(1);
    EXPECT_EQ(b->current_status, Status::Shooting);

    // Ten machine-gun hits kill it; the kill counts once.
    auto* hp = p->GetComponent<EnemyHealth>();
    const int kills = soldierKills();
    for (int i = 0; i < 10; ++i) hp->DamageEnemy(true, false, 0);
    EXPECT_EQ(b->current_status, Status::Die);
    EXPECT_TRUE(b->IsDied);
    EXPECT_EQ(soldierKills(), kills + 1);
    const int shotsAtDeath = shotsOf(p);
    eng::Ref<eng::GameObject> body(p);
    run(2.f);
    EXPECT_EQ(shotsOf(p), shotsAtDeath) << "no shots from a dead soldier";
    run(2.5f);
    EXPECT_FALSE(body) << "removed after its death";
    EXPECT_EQ(soldierKills(), kills + 1);
}

TEST_F(PatrolBattle, ThePlayersFireAlertsFartherPatrolsUnlessTheSilencerIsOn) {
    enter(level(json::array({fixedSoldier("patrol_soldier", "far")})));
    auto patrols = sendFixedWave("patrol_soldier", 1);
    ASSERT_EQ(patrols.size(), 1u);
    auto* b = patrols[0]->GetComponent<EnemyBehavior>();
    RunHandler* r = RunHandler::current();
    ASSERT_NE(r, nullptr) << "the battle scene places the handler";
    AllGameControllers* rig = GameController::Instance()->refAllController.get();
    ASSERT_NE(rig, nullptr);

    // Out of range and nothing heard: it keeps patrolling.
    run(3.f);
    EXPECT_EQ(b->current_status, Status::Petrolling);

    // Silenced, the player's machine gun gives nothing away.
    r->HasSilencer();
    for (int i = 0; i < 4 * 60; ++i) {
        rig->fire(0);
        frames(1);
        ASSERT_FALSE(RunHandler::IsFired());
    }
    EXPECT_EQ(b->current_status, Status::Petrolling);

    // The silencer runs out after 15 s; the next bursts are heard a second later.
    run(12.f);
    EXPECT_FALSE(r->IsSilencer);
    EXPECT_EQ(b->current_status, Status::Petrolling);
    bool heard = false;
    for (int i = 0; i < 2 * 60 && !heard; ++i) {
        rig->fire(0);
        frames(1);
        heard = RunHandler::IsFired();
    }
    EXPECT_TRUE(heard);
    run(0.2f);
    EXPECT_EQ(b->current_status, Status::Shooting) << "a heard shot brings it in";
}

TEST_F(PatrolBattle, AStopAndFirePatrolStopsOnlyAtItsStopPointsAndOnlyOnceAlerted) {
    json doc = level(json::array({fixedSoldier("patrol_stopper", "beat", {3})}));
    LevelFileReader::setDefaultPath(dir.write("levels.json", doc.dump()));
    eng::Prefs::SetInt("tutorialCompleted", 1);
    createPersistentObjects();
    world->loadSceneNow("Drenmoor");
    run(3.f);
    gsc = GameController::Instance()->gameSceneController.get();
    ASSERT_NE(gsc, nullptr);
    gsc->startGame();
    gsc->CancelInvoke("AlertEnemies");  // the battle stays unalerted until the test says so
    run(7.f);
    ASSERT_FALSE(gsc->canAlert);
    auto patrols = sendFixedWave("patrol_stopper", 1);
    ASSERT_EQ(patrols.size(), 1u);
    auto* b = patrols[0]->GetComponent<EnemyBehavior>();
    auto* mover = patrols[0]->GetComponent<eng::WaypointMover>();

    // Not alerted: it walks its whole beat past its stop point, in range, and never fires.
    int lastIndex = -1, lapsPastStop = 0;
    for (int i = 0; i < 20 * 60; ++i) {
        frames(1);
        if (mover->currentIndex() != lastIndex && mover->currentIndex() == 3) ++lapsPastStop;
        lastIndex = mover->currentIndex();
        ASSERT_EQ(b->current_status, Status::Petrolling);
    }
    EXPECT_GE(lapsPastStop, 1);
    EXPECT_EQ(shotsOf(patrols[0]), 0);

    // Alerted: it never starts a spell on the way (stop-and-fire soldiers wait for their
    // stops) and stops to fire at waypoint 3.
    gsc->canAlert = true;
    bool stoppedAt3 = false;
    for (int i = 0; i < 20 * 60 && !stoppedAt3; ++i) {
        const int at = mover->currentIndex();
        frames(1);
        if (b->current_status == Status::Shooting) {
            EXPECT_EQ(mover->currentIndex(), 3) << "came from waypoint " << at;
            stoppedAt3 = true;
        }
    }
    EXPECT_TRUE(stoppedAt3);
    run(1.5f);
    EXPECT_GT(shotsOf(patrols[0]), 0) << "fires 0.7 s into the stop";
}

TEST_F(PatrolBattle, AnOlderSoldierTakesThePlayersBulletsOnItsOwnHitPoints) {
    enter(level(json::array({fixedSoldier("older_soldier", "beat")})));
    auto older = sendFixedWave("older_soldier", 1);
    ASSERT_EQ(older.size(), 1u);
    eng::GameObject* o = older[0];
    auto* e = o->GetComponent<Enemy>();
    auto* holder = o->GetComponent<DamageManagercs>();
    ASSERT_TRUE(e && holder);
    EXPECT_EQ(o->GetComponent<EnemyHealth>(), nullptr);
    EXPECT_EQ(e->walkDestinations.size(), 5u) << "it roams its spawn point's path";
    const glm::vec3 from = o->transform()->position();
    run(2.f);
    EXPECT_EQ(e->enemyState, Enemy::EnemyState::randomWalk);
    EXPECT_NEAR(glm::distance(o->transform()->position(), from), 2.f, 0.3f) << "1 m/s";
    EXPECT_TRUE(o->GetComponent<eng::Animator>()->GetBool("Walk"));

    // Player bullets fired straight at it: each takes a soldier's machine-gun hit (10) from
    // both hit-point holders; the soldier flinches until the tenth.
    const int kills = soldierKills();
    auto shoot = [&] {
        const glm::vec3 at = o->transform()->position() + glm::vec3(0.f, 1.f, 0.f);
        eng::Ref<eng::GameObject> bullet(
            eng::Instantiate("bullet_normal", at + glm::vec3(0.f, 0.f, -6.f)));
        ASSERT_TRUE(bullet);
        bullet->transform()->setForward({0.f, 0.f, 1.f});
        for (int i = 0; i < 30 && bullet && !bullet->destroyPending(); ++i) frames(1);
    };
    shoot();
    EXPECT_FLOAT_EQ(e->HP, 90.f);
    EXPECT_FLOAT_EQ(holder->HP, 90.f);
    EXPECT_FALSE(e->isDied);
    for (int i = 0; i < 9; ++i) shoot();
    EXPECT_TRUE(e->isDied);
    EXPECT_LE(e->HP, 0.f);
    EXPECT_EQ(o->tag, tags::Untagged) << "no longer a target";
    EXPECT_TRUE(o->GetComponent<eng::Animator>()->GetBool("Dead"));
    EXPECT_EQ(soldierKills(), kills + 1);
    eng::Ref<eng::GameObject> body(o);
    run(3.5f);
    EXPECT_FALSE(body) << "its holder removes it 3 s after death";
    EXPECT_EQ(soldierKills(), kills + 1);
}

namespace {

// How a patrol ends its first firing spell, by its flags.
struct SpellEnd {
    const char* name;
    void (*configure)(EnemyBehavior&);
    float height, centre;  // collider pose after the spell (0: as at start)
    bool movesOn;          // the path goes on
};

const SpellEnd kSpellEnds[] = {
    {"walker", [](EnemyBehavior&) {}, 0.f, 0.f, true},
    {"immobile", [](EnemyBehavior& b) { b.canMove = false; }, 0.85f, 0.5f, false},
    {"fire and stop", [](EnemyBehavior& b) { b.fireAndStop = true; }, 0.96f, 0.51f, false},
    {"walk, fire, stand", [](EnemyBehavior& b) { b.isWalkAndFireStop = true; }, 0.f, 0.f, false},
    {"idle hide",
     [](EnemyBehavior& b) {
         b.enemyBehaviourCheck = EnemyBehavior::EnemyBehaviorCheck::stopAndFireAndIdleHide;
     },
     0.86f, 0.51f, false},
};

}  // namespace

TEST_F(PatrolBattle, EachPatrolEndsItsSpellAsItsFlagsSay) {
    enter(level(json::array({fixedSoldier("patrol_soldier", "beat")})));
    eng::GameObject* pathObject = eng::GameObject::Find("Path_beat");
    ASSERT_NE(pathObject, nullptr);
    for (const SpellEnd& c : kSpellEnds) {
        SCOPED_TRACE(c.name);
        eng::GameObject* p = eng::Instantiate("patrol_soldier");
        LevelOrganiser::handPath(p, pathObject->GetComponent<eng::WaypointPath>());
        auto* b = p->GetComponent<EnemyBehavior>();
        c.configure(*b);
        auto* box = p->GetComponent<eng::BoxCollider>();
        const glm::vec3 standing = box->size(), standingCentre = box->center();
        for (int i = 0; i < 3 * 60 && b->current_status != Status::Shooting; ++i) frames(1);
        ASSERT_EQ(b->current_status, Status::Shooting);
        EXPECT_FLOAT_EQ(box->size().y, standing.y) << "stands up to shoot";
        for (int i = 0; i < 6 * 60 && b->current_status == Status::Shooting; ++i) frames(1);
        ASSERT_EQ(b->current_status, Status::Hide);
        const float now = eng::Time::time();
        frames(1);
        EXPECT_FLOAT_EQ(box->size().y, c.height > 0.f ? c.height : standing.y);
        EXPECT_FLOAT_EQ(box->center().y, c.centre > 0.f ? c.centre : standingCentre.y);
        EXPECT_FLOAT_EQ(box->size().x, standing.x);
        EXPECT_EQ(p->GetComponent<eng::WaypointMover>()->isMoving(), c.movesOn);
        if (c.height == 0.86f) {
            // The idle-hide soldier may start its next spell 4 s after this one ended.
            for (int i = 0; i < 6 * 60 && b->current_status != Status::Shooting; ++i) frames(1);
            EXPECT_NEAR(eng::Time::time() - now, 4.f, 0.1f);
        }
        eng::Destroy(p);
        frames(1);
    }
}

TEST_F(PatrolBattle, HitsFlinchOncePerSpanTheMarkerFacesTheViewAndDefeatFreezesTheBeat) {
    enter(level(json::array({fixedSoldier("patrol_soldier", "far")})));
    auto patrols = sendFixedWave("patrol_soldier", 1);
    ASSERT_EQ(patrols.size(), 1u);
    eng::GameObject* p = patrols[0];
    auto* b = p->GetComponent<EnemyBehavior>();
    auto* hp = p->GetComponent<EnemyHealth>();
    run(1.f);

    // Two hits within 1.5 s: one hit reaction.
    hp->DamageEnemy(true, false, 0);
    const float first = b->timeLastHit;
    EXPECT_NEAR(first, eng::Time::time(), 1e-4f);
    frames(1);
    EXPECT_TRUE(p->GetComponent<eng::Animator>()->isInState("hit"));
    run(0.5f);
    hp->DamageEnemy(true, false, 0);
    EXPECT_FLOAT_EQ(b->timeLastHit, first);
    run(1.1f);
    hp->DamageEnemy(true, false, 0);
    EXPECT_GT(b->timeLastHit, first);

    // The chevron over its head keeps facing the point on the battle camera.
    eng::GameObject* look = eng::GameObject::FindWithTag(tags::BarToLook);
    ASSERT_NE(look, nullptr);
    eng::Transform* marker = p->transform()->Find("marker");
    ASSERT_NE(marker, nullptr);
    run(0.5f);
    const glm::vec3 toView = glm::normalize(look->transform()->position() - marker->position());
    EXPECT_GT(glm::dot(marker->forward(), toView), 0.999f);

    // The battle is lost: the patrol stops where it is and stays there.
    gsc->Players[0]->DamageBase(1000.f, false);
    ASSERT_TRUE(gsc->isGameOver);
    frames(2);
    EXPECT_TRUE(b->gameOver);
    const glm::vec3 at = p->transform()->position();
    run(3.f);
    EXPECT_LT(glm::distance(p->transform()->position(), at), 1e-3f);
}

namespace {

struct ShippedPatrols : battle_test::ShippedBattle {};

struct FirstPatrols {
    int mission, level, kills;  // the kills that start soldier wave 1
    std::vector<std::string> templates;
};

}  // namespace

// The shipped levels send their fixed wave lists as patrols from the first level on, and an
// older soldier among them later.
TEST_F(ShippedPatrols, TheFirstSoldierWaveBringsTheLevelsPatrols) {
    const FirstPatrols cases[] = {
        {1, 1, 1, {"patrol_soldier"}},
        {1, 8, 2, {"patrol_stopper", "patrol_soldier", "older_soldier"}},
    };
    for (const FirstPatrols& c : cases) {
        SCOPED_TRACE("M" + std::to_string(c.mission) + " L" + std::to_string(c.level));
        enter(c.mission, c.level);
        for (int i = 0; i < c.kills; ++i) gsc()->IncrementEnemiesCountWithType(0);
        run(1.5f);
        std::vector<std::string> seen;
        eng::GameObject* walker = nullptr;
        for (eng::GameObject* g : eng::GameObject::FindGameObjectsWithTag(tags::Enemy)) {
            const std::string& n = g->name;
            if (n.rfind("patrol_", 0) != 0 && n.rfind("older_", 0) != 0) continue;
            seen.push_back(n.substr(0, n.size() - std::string("(Clone)").size()));
            if (!walker && g->GetComponent<EnemyBehavior>()) walker = g;
        }
        std::sort(seen.begin(), seen.end());
        std::vector<std::string> want = c.templates;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(seen, want);
        ASSERT_NE(walker, nullptr);
        auto* mover = walker->GetComponent<eng::WaypointMover>();
        ASSERT_NE(mover->path(), nullptr) << "handed its spawn point's path";
        EXPECT_EQ(mover->path()->gameObject()->name.rfind("Path_walk_", 0), 0u);
    }
}

TEST_F(PatrolBattle, AGrenadeBlastKillsAnOlderSoldierAndTheKillCountsOnce) {
    enter(level(json::array({fixedSoldier("older_soldier", "beat")})));
    auto older = sendFixedWave("older_soldier", 1);
    ASSERT_EQ(older.size(), 1u);
    auto* e = older[0]->GetComponent<Enemy>();
    const int kills = soldierKills();
    eng::GameObject* g = eng::Instantiate("gernade", older[0]->transform()->position());
    ASSERT_NE(g, nullptr);
    g->GetComponent<GernadeAI>()->Damage();  // goes off where it lies
    EXPECT_TRUE(e->isDied) << "a blast takes a rocket's 150";
    EXPECT_EQ(soldierKills(), kills + 1);
    run(1.f);
    EXPECT_EQ(soldierKills(), kills + 1);
}
