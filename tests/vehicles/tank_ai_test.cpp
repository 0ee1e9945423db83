// Armed vehicles: when their weapon schedules start and end, aiming and retargeting, their
// stops along a waypoint path, aircraft rocket runs, and the helicopter's fall.
#include <gtest/gtest.h>

#include "battle/BaseDamageHandler.h"
#include "infantry/EnemyFixture.h"
#include "infantry/EnemyHealth.h"
#include "platform/kits/WaypointMover.h"
#include "platform/kits/WaypointPath.h"
#include "prefabs/EnemyModels.h"
#include "vehicles/RotateTyres.h"
#include "vehicles/TankAI.h"

using dm::TankAI;

namespace {

// Each test builds its scene by hand: a base to attack, a vehicle, and sometimes a path, then
// steps frames and reads the vehicle's public state.
struct TankAITest : EnemyFixture {
    // A base counts as a target through both its tag and its place in Players, so the order of
    // calls matters: the first base made is Players[0]. Tests later change the tag alone to take a
    // base out of play.
    dm::BaseDamageHandler* base(const glm::vec3& at) {
        eng::GameObject* go = eng::GameObject::Create("base");
        go->tag = "Player";
        go->transform()->setPosition(at);
        auto* b = go->AddComponent<dm::BaseDamageHandler>();
        b->health = 100.f;
        battle->Players.emplace_back(b);
        return b;
    }
    // A vehicle that stands still (no path), past its first frame.
    TankAI* vehicle(const std::string& templ, const glm::vec3& at = glm::vec3(0.f)) {
        eng::GameObject* go = spawn(templ, at);
        auto* ai = go->GetComponent<TankAI>();
        // Cleared before the first frame runs, so the vehicle never gets a frame in which it may
        // move.
        ai->isMoveable = false;
        frames(1);
        return ai;
    }
    // A path along +Z from the origin, one waypoint every 10 m, with a message at one point.
    eng::WaypointPath* path(int points, int messageAt, const std::string& message) {
        eng::GameObject* go = eng::GameObject::Create("path");
        auto* p = go->AddComponent<eng::WaypointPath>();
        std::vector<glm::vec3> pts;
        // Seven points run from z = 0 to z = 60, so the waypoint with index 4 lies at z = 40.
        for (int i = 0; i < points; ++i) pts.push_back({0.f, 0.f, 10.f * float(i)});
        p->setPoints(pts);
        // There is one message slot per waypoint, empty where nothing should happen. messageAt
        // must be from 0 to points - 1, as the index is not checked.
        p->messages.assign(size_t(points), "");
        p->messages[size_t(messageAt)] = message;
        return p;
    }
};

TEST_F(TankAITest, WeaponSchedulesStartOnceOnTheFirstAllowedFrame) {
    base({0.f, 0.f, 60.f});
    struct Row {
        const char* templ;
        int timers;  // repeating weapon timers started by the attack
    };
    // Tank: gun and rockets. Ship: the gun three times and rockets. Aircraft: its own rockets
    // and the common pair. Main ship: rockets and the two pods.
    const Row rows[] = {{"tank", 2},       {"humvee", 2},   {"helicopter", 2},
                        {"enemy_ship", 4}, {"aircraft", 3}, {"main_ship", 3}};
    for (const Row& r : rows) {
        // The rows share one battle, so each must return it to started but not alerted before its
        // vehicle appears.
        battle->canAlert = false;
        battle->isGameStarted = true;
        TankAI* ai = vehicle(r.templ, {0.f, 0.f, 0.f});
        // The baseline is taken after the vehicle's first frame, so later checks count only what
        // the attack adds: for the tank, idle + 2.
        const size_t idle = world->scheduler().pendingInvocations();
        frames(30);
        EXPECT_EQ(world->scheduler().pendingInvocations(), idle)
            << r.templ << " fires before the alert";
        EXPECT_FALSE(ai->canFind);

        runBattle();
        frames(1);
        EXPECT_TRUE(ai->canFind);
        EXPECT_EQ(world->scheduler().pendingInvocations(), idle + size_t(r.timers)) << r.templ;
        // A schedule restarted on each frame would push the count past idle + timers here.
        frames(10);
        EXPECT_EQ(world->scheduler().pendingInvocations(), idle + size_t(r.timers))
            << "started once";

        battle->isGameOver = true;  // the battle is lost: the gun and rocket timers stop
        frames(1);
        EXPECT_TRUE(ai->gameOver);
        // The main ship's pod timers outlive the lost battle: of its three, only the rocket timer
        // stops. The enemy ship drops from four to none.
        const size_t podTimers = std::string(r.templ) == "main_ship" ? 2 : 0;
        EXPECT_EQ(world->scheduler().pendingInvocations(), idle + podTimers) << r.templ;
        battle->isGameOver = false;
        // The extra frame lets the removal take effect before the next row takes its baseline.
        eng::Destroy(ai->gameObject());
        frames(1);
    }
}

TEST_F(TankAITest, ATankHoldsItsTurretLevelAndAimsAtItsBase) {
    base({30.f, 0.f, 30.f});
    runBattle();
    TankAI* ai = vehicle("tank");
    frames(2);
    eng::Transform* turret = ai->nozzle->transform();
    // Angles are read back as 0 to 360, so -90 appears as 270.
    EXPECT_NEAR(turret->eulerAngles().x, 270.f, 0.01f);  // pitch -90
    // The turret's model is turned to match: its visible front runs level towards the base.
    const glm::vec3 front = turret->rotation() * glm::inverse(dm::models::pitchedNozzleRotation()) *
                            glm::vec3(0.f, 0.f, 1.f);
    EXPECT_NEAR(front.y, 0.f, 1e-3f);
    // The base lies at equal x and z from the tank, hence the (1, 0, 1) direction. Height is
    // dropped because the check above covers it; 0.99 allows about 8 degrees of error.
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(front.x, 0.f, front.z)),
                       glm::normalize(glm::vec3(1.f, 0.f, 1.f))),
              0.99f);
}

TEST_F(TankAITest, ADestroyedBaseHandsTheAimToTheSecondBaseOnlyWhenThereIsOne) {
    dm::BaseDamageHandler* first = base({0.f, 0.f, 40.f});
    runBattle();
    TankAI* lone = vehicle("tank");
    // Losing the tag stands for destruction; the object itself stays alive and stays in Players.
    first->gameObject()->tag = "Untagged";
    frames(3);
    EXPECT_EQ(lone->Dynamic_Player, first->transform()) << "a single base keeps the aim";

    dm::BaseDamageHandler* second = base({40.f, 0.f, 40.f});
    // The first base must be a valid target again, or the new tank could not start on it and then
    // switch.
    first->gameObject()->tag = "Player";
    TankAI* pair = vehicle("tank");
    EXPECT_EQ(pair->Dynamic_Player, first->transform());
    first->gameObject()->tag = "Untagged";
    frames(2);
    EXPECT_EQ(pair->Dynamic_Player, second->transform());
}

TEST_F(TankAITest, AHelicopterFliesItsPathAndStopsAtWaypointFourFacingItsBase) {
    base({40.f, 0.f, 40.f});
    runBattle();
    // Spawned directly, because vehicle() would forbid it to move. The path is set before the
    // first frame.
    eng::GameObject* heli = spawn("helicopter");
    auto* mover = heli->GetComponent<eng::WaypointMover>();
    mover->setPath(path(7, 4, "StopHeli"));
    frames(1);
    EXPECT_GE(mover->speed, 4.f);
    EXPECT_LE(mover->speed, 6.f);  // both ends of "from 4 to 6" come out
    // At the slowest speed, 4, the 40 m to the stop take 10 s; the limit of 1200 frames is 20 s.
    for (int i = 0; i < 20 * 60 && !mover->isPaused(); ++i) frames(1);
    ASSERT_TRUE(mover->isPaused()) << "never stopped";
    const glm::vec3 p = heli->transform()->position();
    EXPECT_NEAR(p.z, 40.f, 0.5f);
    frames(30);
    EXPECT_NEAR(heli->transform()->position().z, p.z, 1e-3f) << "stays at its stop";
    // The path runs along +Z but the base lies along +X from the stop, so the helicopter passes
    // only after a quarter turn.
    const glm::vec3 toBase = glm::normalize(glm::vec3(40.f, 0.f, 40.f) - p);
    EXPECT_GT(glm::dot(heli->transform()->forward(), toBase), 0.999f) << "turned to its base";
}

TEST_F(TankAITest, AVehicleStopsAtWaypointSixAndItsWheelsStop) {
    base({0.f, 0.f, 120.f});
    eng::GameObject* humvee = spawn("humvee");
    auto* mover = humvee->GetComponent<eng::WaypointMover>();
    // The path goes on to z = 70, so a halt at z = 60 comes from the message and not from running
    // out of waypoints.
    mover->setPath(path(8, 6, "Enemy_AtPoint"));
    frames(1);
    auto wheels = humvee->GetComponentsInChildren<dm::RotateTyres>();
    ASSERT_EQ(wheels.size(), 4u);
    EXPECT_TRUE(wheels[0]->enabled());
    for (int i = 0; i < 30 * 60 && !mover->isPaused(); ++i) frames(1);
    ASSERT_TRUE(mover->isPaused());
    EXPECT_NEAR(humvee->transform()->position().z, 60.f, 0.5f);
    for (auto* w : wheels) EXPECT_FALSE(w->enabled());
}

TEST_F(TankAITest, AnAircraftInsideItsWindowFiresAnExtraRocketEveryThreeAndAHalfSeconds) {
    base({0.f, 0.f, 40.f});
    runBattle();
    TankAI* jet = vehicle("aircraft", {0.f, 30.f, 0.f});  // 40 short of its base
    EXPECT_EQ(jet->Player, battle->Players[0]->gameObject());
    frames(1);
    EXPECT_TRUE(jet->onlyOnce);
    // Distance leaves out the height: the straight line from 30 m up would be 50.
    EXPECT_FLOAT_EQ(jet->Distance, 40.f);
    EXPECT_TRUE(jet->IsInvoking("FireRocket"));
    // Runs just past the 3.5 s interval, so the checks below see the next round and not the first.
    frames(int(3.6f * 60.f));
    EXPECT_TRUE(jet->onlyOnce) << "re-armed for the next run";
    EXPECT_TRUE(jet->IsInvoking("FireRocket"));

    TankAI* far = vehicle("aircraft", {10.f, 30.f, -20.f});  // 60 short: outside
    frames(2);
    EXPECT_FALSE(far->onlyOnce);
}

TEST_F(TankAITest, AKilledHelicopterFallsExplodesAndIsRemoved) {
    base({0.f, 0.f, 40.f});
    eng::GameObject* heli = spawn("helicopter", {0.f, 30.f, 0.f});
    heli->GetComponent<TankAI>()->isMoveable = false;
    frames(1);
    auto* hp = heli->GetComponent<dm::EnemyHealth>();
    hp->setAirAttack();
    // No frame passes before the next three checks, so the untagging, the flag and the explosion
    // must all happen inside this call.
    hp->DamageEnemy(false, false, 0);
    EXPECT_EQ(heli->tag, "Untagged");
    EXPECT_TRUE(heli->GetComponent<TankAI>()->gameEnded);
    EXPECT_EQ(objectsNamed("explosion_big(Clone)"), 1);
    frames(40);  // 0.67 s: still falling
    // Stops the test if the helicopter is already gone, since the next line still uses its
    // pointer.
    ASSERT_EQ(objectsNamed("helicopter(Clone)"), 1);
    EXPECT_LT(heli->transform()->position().y, 29.f);
    // Brings the total to 50 frames, so removal must fall between 0.67 s and about 0.83 s after
    // the kill.
    frames(10);
    EXPECT_EQ(objectsNamed("helicopter(Clone)"), 0);
}

TEST_F(TankAITest, WheelsSpinAboutTheirAxle) {
    eng::GameObject* w = eng::GameObject::Create("wheel");
    auto* spin = w->AddComponent<dm::RotateTyres>();
    spin->speed = 30.f;
    // Half a second at speed 30 gives the 15 degrees expected below.
    frames(30, 1.f / 60.f);
    const glm::vec3 up = w->transform()->up();
    // An unchanged x means the wheel turns about its X axis.
    EXPECT_NEAR(up.x, 0.f, 1e-4f);
    // The clamp keeps rounding from handing acos a value above 1, which would give NaN. The angle
    // has no sign, so either direction of spin passes.
    EXPECT_NEAR(std::acos(glm::clamp(up.y, -1.f, 1.f)) * 180.f / 3.14159265f, 15.f, 1.f);
}

}  // namespace
