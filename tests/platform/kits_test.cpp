// The battle's engine kits: the waypoint mover and its paths, particle systems and their
// presets, and the camera shake.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/kits/CameraShake.h"
#include "platform/kits/ParticleRegistry.h"
#include "platform/kits/ParticleSystem.h"
#include "platform/kits/WaypointMover.h"
#include "platform/kits/WaypointPath.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

// Writes down every waypoint report the object receives.
class PointLog : public Behaviour {
    // Makes the two methods callable by name. The strings must match what the sender uses: the
    // corner test puts the same "Enemy_AtPoint" into path->messages.
    ENG_METHODS(PointLog, Behaviour) {
        t.add("reachedAtPoint", &PointLog::reachedAtPoint);
        t.add("Enemy_AtPoint", &PointLog::Enemy_AtPoint);
    }

  public:
    // Both kinds of report go into one list, so a test can check their order as well as their
    // number.
    std::vector<std::string> log;
    int pauseAt = -1;  // pauses the mover when this waypoint is reached
    // The index is logged before the pause, so the waypoint that triggers the pause is recorded
    // too. The pause comes from inside the mover's own report, in the middle of its step.
    void reachedAtPoint(int i) {
        log.push_back(std::to_string(i));
        if (i == pauseAt) GetComponent<WaypointMover>()->Pause();
    }
    void Enemy_AtPoint(int i) { log.push_back("Enemy_AtPoint:" + std::to_string(i)); }
};

::testing::AssertionResult near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    // A distance equal to eps still passes. On failure both vectors are printed, which a plain
    // bool could not do.
    if (glm::distance(a, b) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not ("
                                         << b.x << ", " << b.y << ", " << b.z << ")";
}

struct KitsTest : ::testing::Test {
    World world;
    // 0.05 s frames keep speed × time exact in binary floating point.
    void run(float seconds, float dt = 0.05f) {
        // Adding 0.5 rounds to the nearest whole frame. A quotient such as 0.45 / 0.05 can land
        // just under 9, and plain truncation would then lose a frame.
        int n = int(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
};

// A 10 × 10 square on the ground, open, walked at 5 units a second.
struct MoverTest : KitsTest {
    WaypointPath* path = nullptr;
    WaypointMover* mover = nullptr;
    PointLog* log = nullptr;
    GameObject* walker = nullptr;

    void SetUp() override {
        path = GameObject::Create("path")->AddComponent<WaypointPath>();
        path->setPoints({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
        walker = GameObject::Create("walker");
        // The walker starts off the path, so a jump to the first waypoint can be told apart from
        // standing still.
        walker->transform()->setPosition({-3, 0, -3});
        log = walker->AddComponent<PointLog>();
        mover = walker->AddComponent<WaypointMover>();
        // At 5 units a second a 0.05 s frame covers 0.25 units and one side of the square takes 2
        // s. The times and places in the tests below follow from this.
        mover->speed = 5.f;
        mover->turnRate = 0.f;
    }
    glm::vec3 pos() const { return walker->transform()->position(); }
};

}  // namespace

TEST_F(MoverTest, FollowsTheSquareAtSpeedAndReportsEachCornerOnce) {
    // Entries pair with waypoints by index, so the named message goes out at waypoint 2, on top of
    // the usual reachedAtPoint.
    path->messages = {"", "", "Enemy_AtPoint", ""};
    mover->setPath(path);
    EXPECT_TRUE(near(pos(), {0, 0, 0})) << "a path starts on its first waypoint";
    EXPECT_TRUE(mover->isMoving());

    struct Check {
        float untilSeconds;
        glm::vec3 where;
    };
    // Distance walked is 5 × time. 1 s is 5 units along the first side, 3 s is 15, so 5 up the
    // second, and 5.5 s is 27.5, so 7.5 back along the third, where x = 2.5.
    const Check checks[] = {{1.f, {5, 0, 0}}, {3.f, {10, 0, 5}}, {5.5f, {2.5f, 0, 10}}};
    float t = 0.f;
    for (const Check& c : checks) {
        // The times in the table count from the start, so just the difference to the last check is
        // run.
        run(c.untilSeconds - t);
        t = c.untilSeconds;
        EXPECT_TRUE(near(pos(), c.where)) << "after " << t << " s";
        // The path's own distance lookup must agree with where the mover has put the walker.
        EXPECT_TRUE(near(pos(), path->pointAt(5.f * t)));
    }
    EXPECT_TRUE(near(walker->transform()->forward(), {-1, 0, 0}))
        << "faces the way it travels on the third side";

    // The open path is 30 units long and done after 6 s; the rest of the time must not carry the
    // walker past its end.
    run(10.f);
    EXPECT_TRUE(near(pos(), {0, 0, 10})) << "an open path ends on its last waypoint";
    EXPECT_TRUE(mover->hasFinished());
    EXPECT_FALSE(mover->isMoving());
    EXPECT_EQ(mover->currentIndex(), 3);
    // At waypoint 2 the plain report comes first and the named message second.
    EXPECT_EQ(log->log, (std::vector<std::string>{"0", "1", "2", "Enemy_AtPoint:2", "3"}));
}

TEST_F(MoverTest, PauseKeepsProgressAndStopForgetsIt) {
    mover->setPath(path);
    run(1.f);
    mover->Pause();
    run(1.f);
    EXPECT_TRUE(near(pos(), {5, 0, 0})) << "paused in place";
    EXPECT_TRUE(mover->isPaused());
    mover->Resume();
    // 1.5 s add 7.5 units to the 5 walked before the pause: 12.5 along the path, which is 2.5 up
    // the second side.
    run(1.5f);
    EXPECT_TRUE(near(pos(), {10, 0, 2.5f})) << "resumed from where it stood";
    EXPECT_EQ(log->log, (std::vector<std::string>{"0", "1"}));

    // Stop leaves the walker where it stands but drops its place on the path, shown by index -1.
    // That is why the Resume below does nothing.
    mover->Stop();
    EXPECT_EQ(mover->currentIndex(), -1);
    mover->Resume();
    run(1.f);
    EXPECT_TRUE(near(pos(), {10, 0, 2.5f})) << "nothing to resume after a stop";
    // StartMove puts the walker back on waypoint 0 before any frame runs, and waypoint 0 is
    // reported a second time.
    mover->StartMove();
    EXPECT_TRUE(near(pos(), {0, 0, 0})) << "a new start begins at waypoint 0";
    run(0.5f);
    EXPECT_EQ(log->log, (std::vector<std::string>{"0", "1", "0"}));
}

TEST_F(MoverTest, SpeedChangesTakeEffectAtOnce) {
    mover->setPath(path);
    run(1.f);
    // SetSpeed changes the speed in use and SetBaseSpeed the one that RestoreSpeed goes back to.
    // Both are 10 here, so after the stop the walker covers 5 units in 0.5 s; at the first speed
    // it would cover 2.5.
    mover->SetSpeed(10.f);
    mover->SetBaseSpeed(10.f);
    run(0.5f);
    EXPECT_TRUE(near(pos(), {10, 0, 0}));
    mover->SetSpeed(0.f);
    run(1.f);
    EXPECT_TRUE(near(pos(), {10, 0, 0})) << "speed 0 holds it";
    // Speed 0 is not a pause: the mover still counts as moving.
    EXPECT_TRUE(mover->isMoving());
    mover->RestoreSpeed();
    run(0.5f);
    EXPECT_TRUE(near(pos(), {10, 0, 5}));
}

TEST_F(MoverTest, HoldsStillWhenDisabledOrWhenTimeStops) {
    mover->setPath(path);
    run(1.f);
    mover->setEnabled(false);
    run(1.f);
    EXPECT_TRUE(near(pos(), {5, 0, 0})) << "a disabled mover does not move";
    mover->setEnabled(true);
    world.time().timeScale = 0.f;
    run(1.f);
    EXPECT_TRUE(near(pos(), {5, 0, 0})) << "time scale 0 freezes it";
    world.time().timeScale = 1.f;
    // One second takes the walker from 5 to 10, so neither of the two idle seconds is caught up
    // afterwards.
    run(1.f);
    EXPECT_TRUE(near(pos(), {10, 0, 0}));
}

TEST_F(MoverTest, AReceiverThatPausesStopsItExactlyOnTheWaypoint) {
    log->pauseAt = 1;
    mover->setPath(path);
    world.frame(0.3f);  // 1.5 units a frame: overshoots the corner unless it stops there
    // Six frames reach 9 units and the seventh would reach 10.5, past the corner at 10. The pause
    // made by the receiver must cut that step short, and the frames left over show that it holds.
    run(3.f, 0.3f);
    EXPECT_TRUE(near(pos(), {10, 0, 0}));
    EXPECT_TRUE(mover->isPaused());
    EXPECT_EQ(log->log, (std::vector<std::string>{"0", "1"}));
}

TEST_F(MoverTest, WalksToTheStartAndGoesRoundAClosedLoop) {
    // With this off, setPath leaves the walker in place and it walks to waypoint 0 at its normal
    // speed.
    mover->moveToPathStart = false;
    mover->closeLoop = true;
    mover->setPath(path);
    EXPECT_TRUE(near(pos(), {-3, 0, -3})) << "walks there instead of jumping";
    float toStart = glm::length(glm::vec3(3, 0, 3));
    // The way to the start is sqrt(18), about 4.24 units. At 0.25 a frame that is 16.97, rounded
    // up to 17 frames, so waypoint 0 has just been reached.
    run(0.05f * std::ceil(toStart / 0.25f));
    EXPECT_EQ(log->log, (std::vector<std::string>{"0"}));
    run(8.f);  // one lap of 40 units
    EXPECT_EQ(log->log, (std::vector<std::string>{"0", "1", "2", "3", "0"}));
    EXPECT_TRUE(mover->isMoving()) << "a loop never finishes";
}

TEST_F(MoverTest, SetPathWithoutAutoStartWaitsForResume) {
    mover->startOnSetPath = false;
    mover->setPath(path);
    run(1.f);
    EXPECT_TRUE(near(pos(), {-3, 0, -3}));
    // Resume doubles as the first start here: the walker goes to waypoint 0 and one second later
    // stands 5 units along the first side.
    mover->Resume();
    run(1.f);
    EXPECT_TRUE(near(pos(), {5, 0, 0}));
}

TEST_F(MoverTest, APathThatGoesAwayStopsTheMover) {
    mover->setPath(path);
    run(1.f);
    Destroy(path->gameObject());
    // Destroy takes effect during a frame. A frame of zero length lets that happen without moving
    // the walker.
    world.frame(0.f);
    run(1.f);
    EXPECT_FALSE(mover->isMoving());
    EXPECT_TRUE(near(pos(), {5, 0, 0}));
}

TEST(WaypointPathTest, ChildrenAreLiveWaypointsAndDistancesClampOrWrap) {
    World world;
    GameObject* root = GameObject::Create("route");
    // The legs are 4 and 3 units long, 7 in total. The way back from the last point to the first
    // is 5, which makes 12 when the path is closed.
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(0, 0, 4), glm::vec3(3, 0, 4)}) {
        GameObject* c = GameObject::Create("wp");
        c->transform()->SetParent(root->transform());
        c->transform()->setLocalPosition(p);
    }
    auto* path = root->AddComponent<WaypointPath>();
    EXPECT_EQ(path->count(), 3);
    EXPECT_FLOAT_EQ(path->length(), 7.f);
    // The root moves after the path was made, so positions kept from that moment would now be
    // wrong.
    root->transform()->setPosition({100, 0, 0});
    EXPECT_TRUE(near(path->point(1), {100, 0, 4})) << "moving the route moves its waypoints";

    struct Case {
        bool closed;
        float distance;
        glm::vec3 expected;
    };
    // Open paths clamp: -2 gives the start and 50 the end. Closed ones wrap at 12: 14 becomes 2,
    // and -1 becomes 11, which is 4 units into the 5-unit closing leg. 9.5 is halfway along that
    // leg.
    const Case cases[] = {
        {false, -2.f, {100, 0, 0}},      {false, 2.f, {100, 0, 2}},
        {false, 5.5f, {101.5f, 0, 4}},   {false, 50.f, {103, 0, 4}},
        {true, 9.5f, {101.5f, 0, 2}},    {true, 14.f, {100, 0, 2}},
        {true, -1.f, {100.6f, 0, 0.8f}},
    };
    for (const Case& c : cases) {
        // The flag changes between lookups on the same path, so lengths and positions have to
        // follow it at once.
        path->closed = c.closed;
        EXPECT_TRUE(near(path->pointAt(c.distance), c.expected))
            << (c.closed ? "closed" : "open") << " at " << c.distance;
    }
    path->closed = true;
    EXPECT_FLOAT_EQ(path->length(), 12.f);
}

// ------------------------------------------------------------------ particles

namespace {

struct ParticleTest : KitsTest {
    // Makes a system that emits nothing by itself and whose particles stand still and outlive the
    // shorter runs. What a test counts or measures then comes from the settings it adds.
    ParticleSystem* make(const std::string& name = "fx") {
        auto* ps = GameObject::Create(name)->AddComponent<ParticleSystem>();
        ps->startLifetime = 10.f;
        ps->startSpeed = 0.f;
        ps->rateOverTime = 0.f;
        return ps;
    }
};

}  // namespace

TEST_F(ParticleTest, EmitsRateTimesTimeAndBurstsOnTheirCycle) {
    ParticleSystem* steady = make();
    steady->rateOverTime = 20.f;
    ParticleSystem* bursty = make();
    bursty->duration = 1.f;
    // The first number of a burst is its time within the cycle, the second how many particles it
    // makes: 5 at the start and 7 at half a second.
    bursty->bursts = {{0.f, 5, 1, 0.f}, {0.5f, 7, 1, 0.f}};
    ParticleSystem* once = make();
    once->looping = false;
    once->bursts = bursty->bursts;
    once->rateOverTime = 4.f;

    struct Step {
        float until;
        int steady, bursty, once;
    };
    // At 2.4 s the steady system has made 20 × 2.4 = 48. The looping one has done two full cycles
    // of 12 and the first burst of a third: 29. The single cycle stops at 12 from bursts and 4
    // from its rate: 16.
    const Step steps[] = {
        {0.25f, 5, 5, 6}, {0.75f, 15, 12, 15}, {1.25f, 25, 17, 16}, {2.4f, 48, 29, 16}};
    float t = 0.f;
    for (const Step& s : steps) {
        run(s.until - t);
        t = s.until;
        EXPECT_EQ(steady->particleCount(), s.steady) << "at " << t;
        EXPECT_EQ(bursty->particleCount(), s.bursty) << "at " << t;
        EXPECT_EQ(once->particleCount(), s.once) << "at " << t;
    }
    EXPECT_TRUE(steady->isEmitting());
    EXPECT_FALSE(once->isEmitting()) << "a single cycle ends after its duration";
    EXPECT_TRUE(once->isPlaying()) << "still playing while its particles live";
}

TEST_F(ParticleTest, RespectsMaxParticles) {
    ParticleSystem* ps = make();
    ps->rateOverTime = 1000.f;
    ps->maxParticles = 50;
    // The burst alone is four times the limit, and the rate keeps pushing against it for the whole
    // second.
    ps->bursts = {{0.f, 200, 1, 0.f}};
    run(1.f);
    EXPECT_EQ(ps->particleCount(), 50);
}

TEST_F(ParticleTest, ParticlesMoveFallAndDieAfterTheirLifetime) {
    ParticleSystem* ps = make();
    ps->looping = false;
    ps->duration = 0.1f;
    ps->bursts = {{0.f, 10, 1, 0.f}};
    ps->startLifetime = 0.5f;
    ps->startSpeed = 2.f;
    // With no spread the particles leave along the object's +z, so their path can be worked out
    // exactly.
    ps->shape.angle = 0.f;
    ps->gravityModifier = 1.f;
    ps->transform()->setPosition({1, 2, 3});
    // 0.45 s is just short of the 0.5 s lifetime, so the ten particles are still there to be
    // measured.
    run(0.45f);
    ASSERT_EQ(ps->particleCount(), 10);
    const float t = 0.45f;
    // The fall is 0.5 × 9.81 × 0.45², about 0.993. Adding up speed × dt frame by frame would be
    // off by about 0.11, far beyond the tolerance of 0.001, so the motion must follow the exact
    // curve.
    for (const Particle& p : ps->particles())
        EXPECT_TRUE(near(p.position, {1, 2 - 0.5f * 9.81f * t * t, 3 + 2 * t}));
    run(0.1f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, ColourAndSizeFollowTheirLifetimeCurves) {
    ParticleSystem* ps = make();
    ps->looping = false;
    ps->bursts = {{0.f, 1, 1, 0.f}};
    ps->startLifetime = 1.f;
    ps->startColor = ColorRange(glm::vec4(1.f, 1.f, 1.f, 0.8f));
    ps->startSize = 2.f;
    // Curve values multiply the start values. Halfway through life green is 1 × 0.5 and alpha 0.8
    // × 0.5 = 0.4, while the size is 2 × 3 = 6 from the middle key.
    ps->colorOverLifetime = {{0.f, {1, 1, 1, 1}}, {1.f, {1, 0, 0, 0}}};
    ps->sizeOverLifetime = {{0.f, 1.f}, {0.5f, 3.f}, {1.f, 0.f}};
    run(0.5f);
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(p.color.x, 1.f, 1e-4);
    EXPECT_NEAR(p.color.y, 0.5f, 1e-4);
    EXPECT_NEAR(p.color.w, 0.4f, 1e-4);
    EXPECT_NEAR(p.size, 6.f, 1e-3);
}

TEST_F(ParticleTest, LocalSpaceParticlesRideWithTheObjectAndWorldOnesStay) {
    ParticleSystem* local = make("local");
    local->simulationSpace = ParticleSpace::Local;
    ParticleSystem* inWorld = make("world");
    for (ParticleSystem* ps : {local, inWorld}) ps->bursts = {{0.f, 1, 1, 0.f}};
    run(0.1f);
    // The objects move after the particles were born. Both systems are then read in world
    // coordinates, so the local particle shows the shift of 5 and the other does not.
    for (ParticleSystem* ps : {local, inWorld}) ps->transform()->setPosition({5, 0, 0});
    run(0.1f);
    EXPECT_TRUE(near(local->particles()[0].position, {5, 0, 0}));
    EXPECT_TRUE(near(inWorld->particles()[0].position, {0, 0, 0}));
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameParticles) {
    auto spray = [&](uint64_t seed) {
        ParticleSystem* ps = make();
        ps->seed = seed;
        ps->startSpeed = FloatRange(1.f, 5.f);
        ps->startSize = FloatRange(0.1f, 1.f);
        ps->shape.kind = ParticleShape::Kind::Sphere;
        ps->shape.radius = 1.f;
        ps->bursts = {{0.f, 20, 1, 0.f}};
        return ps;
    };
    ParticleSystem* a = spray(7);
    ParticleSystem* b = spray(7);
    // The third spray differs just in its seed. Without it a generator that ignored the seed would
    // pass as well.
    ParticleSystem* c = spray(8);
    run(0.2f);
    ASSERT_EQ(a->particleCount(), 20);
    bool allSame = true, anyDifferent = false;
    for (int i = 0; i < 20; ++i) {
        // Positions are compared exactly, with no tolerance: equal seeds must give bit-for-bit
        // equal results.
        allSame =
            allSame && a->particles()[size_t(i)].position == b->particles()[size_t(i)].position;
        anyDifferent = anyDifferent ||
                       a->particles()[size_t(i)].position != c->particles()[size_t(i)].position;
    }
    EXPECT_TRUE(allSame);
    EXPECT_TRUE(anyDifferent);
}

TEST_F(ParticleTest, StopActionDestroysTheObjectAfterTheLastParticleOfEverySystem) {
    ParticleSystem* ps = make();
    ps->looping = false;
    ps->duration = 0.1f;
    ps->bursts = {{0.f, 3, 1, 0.f}};
    ps->startLifetime = 0.3f;
    ps->stopAction = ParticleStopAction::Destroy;
    GameObject* trail = GameObject::Create("trail");
    trail->transform()->SetParent(ps->transform());
    auto* child = trail->AddComponent<ParticleSystem>();
    child->looping = false;
    child->duration = 0.1f;
    child->rateOverTime = 0.f;
    child->bursts = {{0.f, 1, 1, 0.f}};
    // The parent's particles are gone after 0.3 s and the child's after 0.8 s. The first check at
    // 0.5 s falls between the two and the second at 0.9 s after both.
    child->startLifetime = 0.8f;
    // The Ref turns false once the object is destroyed, which a raw pointer could not show.
    Ref<GameObject> fx(ps->gameObject());

    run(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(fx) << "waits for the child's particle";
    run(0.4f);
    EXPECT_FALSE(fx) << "gone once the child is done too";
}

TEST_F(ParticleTest, StopEndsEmissionAndTimeScaleZeroFreezes) {
    ParticleSystem* ps = make();
    ps->rateOverTime = 10.f;
    // A particle is born every 0.1 s. At 1.0 s the one from 0.5 s is 0.5 s old; a lifetime of 0.52
    // keeps it clearly alive and the one from 0.4 s clearly dead.
    ps->startLifetime = 0.52f;
    ps->stopAction = ParticleStopAction::Destroy;
    Ref<GameObject> fx(ps->gameObject());
    run(1.f);
    EXPECT_EQ(ps->particleCount(), 6) << "born at 0.5, 0.6, ... 1.0 s";
    world.time().timeScale = 0.f;
    run(1.f);
    EXPECT_EQ(ps->particleCount(), 6);
    world.time().timeScale = 1.f;
    // After Stop the system no longer counts as playing, even with particles alive. A system whose
    // single cycle ran out, as in the burst test, still does. The stop action waits for the last
    // particle either way.
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 6) << "live particles fade out on their own";
    run(0.6f);
    EXPECT_FALSE(fx);
}

TEST_F(ParticleTest, TheRegistryListsLiveSystemsOnly) {
    ParticleSystem* a = make();
    ParticleSystem* b = make();
    // Compares addresses and doesn't look inside the system, so it can still be asked about a
    // after its object is destroyed.
    auto has = [](ParticleSystem* s) {
        const auto& v = ParticleRegistry::systems();
        return std::find(v.begin(), v.end(), s) != v.end();
    };
    EXPECT_TRUE(has(a) && has(b));
    b->setEnabled(false);
    EXPECT_FALSE(has(b));
    Destroy(a->gameObject());
    world.frame(0.f);
    EXPECT_FALSE(has(a));
}

// ------------------------------------------------------------------ camera shake

namespace {

// The camera hangs under a moved parent and has a local position and rotation of its own. A shake
// that mixed up local and world space, or went back to zero, would miss the rest pose.
struct ShakeTest : KitsTest {
    GameObject* cam = nullptr;
    CameraShake* shake = nullptr;
    const glm::vec3 restPos{1.f, 2.f, 3.f};
    glm::quat restRot{1, 0, 0, 0};
    void SetUp() override {
        GameObject* rig = GameObject::Create("rig");
        rig->transform()->setPosition({10, 0, 0});
        cam = GameObject::Create("MainCamera");
        cam->transform()->SetParent(rig->transform());
        cam->transform()->setLocalPosition(restPos);
        cam->transform()->setLocalEulerAngles({10, 20, 0});
        // Read back from the transform instead of computed here, so the tests can compare
        // rotations exactly.
        restRot = cam->transform()->localRotation();
        shake = cam->AddComponent<CameraShake>();
    }
};

}  // namespace

TEST_F(ShakeTest, StackedShakesMoveTheCameraAndEndExactlyAtRest) {
    // The arguments are amplitude, seconds and frequency. The two shakes overlap for 0.3 s and the
    // weaker one then runs on alone until 0.6 s.
    shake->Shake(0.5f, 0.3f, 20.f);
    shake->Shake(0.2f, 0.6f, 10.f);
    // The largest offset is kept because the upper limit alone would also hold for a camera that
    // did not move.
    float furthest = 0.f;
    for (int i = 0; i < 5; ++i) {
        world.frame(0.05f);
        float d = glm::distance(cam->transform()->localPosition(), restPos);
        furthest = std::max(furthest, d);
        EXPECT_LE(d, (0.5f + 0.2f) * 1.5f) << "no further than the amplitudes allow";
    }
    EXPECT_GT(furthest, 0.01f);
    EXPECT_EQ(shake->shakeCount(), 2);
    // 0.45 s have passed, beyond the first shake's 0.3 s but within the second's 0.6 s.
    run(0.2f);
    EXPECT_EQ(shake->shakeCount(), 1) << "the short one has ended";
    run(0.4f);
    EXPECT_FALSE(shake->isShaking());
    // Exact equality means the rest pose has to be put back as it was stored; adding and
    // subtracting offsets would leave rounding errors behind.
    EXPECT_EQ(cam->transform()->localPosition(), restPos);
    EXPECT_EQ(cam->transform()->localRotation(), restRot);
}

TEST_F(ShakeTest, APoseSetByOtherCodeBecomesTheRestPose) {
    shake->Shake(0.3f, 0.5f);
    run(0.2f);
    // Written in the middle of the shake. The camera must end at this position and not at the old
    // restPos, while the rotation, which nobody else wrote, returns to its old value.
    cam->transform()->setLocalPosition({0, 5, 0});
    run(0.5f);
    EXPECT_EQ(cam->transform()->localPosition(), glm::vec3(0, 5, 0));
    EXPECT_EQ(cam->transform()->localRotation(), restRot);
}

TEST_F(ShakeTest, ScaledShakesWaitOutAPauseAndUnscaledOnesDoNot) {
    shake->Shake(0.3f, 0.5f);
    world.time().timeScale = 0.f;
    run(1.f);
    EXPECT_TRUE(shake->isShaking());
    // The time scale is still 0, so this switch alone lets the shake use up its 0.5 s.
    shake->useUnscaledTime = true;
    run(1.f);
    EXPECT_FALSE(shake->isShaking());
    EXPECT_EQ(cam->transform()->localPosition(), restPos);
}

TEST_F(ShakeTest, DisablingPutsTheRestPoseBackAtOnce) {
    shake->Shake(1.f, 5.f);
    run(0.1f);
    EXPECT_NE(cam->transform()->localPosition(), restPos);
    shake->setEnabled(false);
    // No frame runs after the disable, so the pose has to be restored inside setEnabled itself.
    EXPECT_EQ(cam->transform()->localPosition(), restPos);
    EXPECT_EQ(cam->transform()->localRotation(), restRot);
}
