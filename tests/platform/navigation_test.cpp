// Navigation: building the mesh from ground and obstacles, path and position queries, and
// agents that walk the mesh, avoid each other and follow the engine's time and enable rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "EngineWorld.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuildInput.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

// One frame at 60 a second, so frames(60) is one second of walking.
constexpr float kDt = 1.f / 60.f;

// A 40 x 40 m ground with a wall across the middle: 1 m thick along x, 16 m long along z,
// 3 m high, so a walk from x = -5 to x = +5 at z = 0 must go round one of its ends.
const glm::vec3 kWallCentre(0.f, 1.5f, 0.f);
const glm::vec3 kWallHalf(0.5f, 1.5f, 8.f);

// Checks the footprint alone and ignores height. The box lies along the axes, so for a turned wall
// the caller passes the half sizes already swapped. grow widens it on each side, and a point
// exactly on the edge counts as outside.
bool insideBox(const glm::vec3& p, const glm::vec3& centre, const glm::vec3& half, float grow) {
    return std::abs(p.x - centre.x) < half.x + grow && std::abs(p.z - centre.z) < half.z + grow;
}

// Height is left out because the mesh surface may lie slightly above or below the real ground.
float flatDistance(const glm::vec3& a, const glm::vec3& b) {
    return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

// Members are set up in the order they are written, so the world exists before nav is fetched. The
// helpers build a mesh straight from input data, place agents on it and run frames.
struct NavTest : ::testing::Test {
    EngineWorld world;
    NavigationWorld& nav = NavigationWorld::get();

    static NavMeshBuildInput groundWithWall() {
        NavMeshBuildInput in;
        in.addGround(glm::vec3(0.f), glm::vec2(40.f, 40.f));
        in.addObstacle(kWallCentre, kWallHalf);
        return in;
    }
    void buildWall() {
        std::string err;
        // An ASSERT leaves just the function it stands in, so a test calling this helper carries
        // on after a failed build.
        ASSERT_TRUE(nav.buildFrom(groundWithWall(), &err)) << err;
    }
    void buildOpenGround() {
        NavMeshBuildInput in;
        in.addGround(glm::vec3(0.f), glm::vec2(40.f, 40.f));
        std::string err;
        ASSERT_TRUE(nav.buildFrom(in, &err)) << err;
    }
    NavMeshAgent* spawn(const glm::vec3& at, const std::string& name = "agent") {
        GameObject* go = GameObject::Create(name);
        // The position is set before the component is added, because the agent joins the mesh at
        // the place where it wakes up.
        go->transform()->setPosition(at);
        return go->AddComponent<NavMeshAgent>();
    }
    void frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
    // Runs frames until done() or the time runs out; calls each() after every frame.
    bool runUntil(const std::function<bool()>& done, float seconds,
                  const std::function<void()>& each = {}) {
        // At least one frame runs before done() is asked, which gives a new destination time to
        // get its path. each() comes before done(), so the frame that ends the wait is checked
        // too. Running out of time returns false.
        for (int i = 0; i < int(seconds / kDt); ++i) {
            world.frame(kDt);
            if (each) each();
            if (done()) return true;
        }
        return false;
    }
};

}  // namespace

// ---------------------------------------------------------------- build and queries

TEST_F(NavTest, BuildCarvesTheWallWithTheAgentRadius) {
    buildWall();
    EXPECT_TRUE(nav.isBuilt());
    EXPECT_GT(nav.lastBuild().polygons, 0);
    glm::vec3 p;
    ASSERT_TRUE(nav.samplePosition(glm::vec3(5.f, 0.f, 5.f), 0.5f, &p));
    EXPECT_NEAR(p.y, 0.f, 0.11f);  // within half a cell height of the ground
    // The wall's face is 0.5 m from its centre line and the mesh keeps another agent radius.
    EXPECT_FALSE(nav.samplePosition(glm::vec3(0.f, 0.f, 0.f), 0.8f, &p));
    // With a wider search the nearest mesh point is found beside the wall, about 0.5 + 0.5 = 1 m
    // from its centre line. The limit of 0.9 leaves room for rounding to cells.
    ASSERT_TRUE(nav.samplePosition(glm::vec3(0.f, 0.f, 0.f), 2.f, &p));
    EXPECT_GE(std::abs(p.x), 0.9f);
    // The top of the wall is not walkable either.
    EXPECT_FALSE(nav.samplePosition(glm::vec3(0.f, 3.f, 0.f), 0.5f, &p));
}

TEST_F(NavTest, PathGoesRoundTheWall) {
    // One tile, and the same ground cut in many small tiles that must join up.
    for (int tileSize : {128, 32, 16}) {
        NavMeshBuildInput in = groundWithWall();
        in.settings.tileSize = tileSize;
        std::string err;
        ASSERT_TRUE(nav.buildFrom(in, &err)) << err;
        // Starts as false so that findPath has to set it.
        bool complete = false;
        const glm::vec3 from(-5.f, 0.f, 0.f), to(5.f, 0.f, 0.f);
        std::vector<glm::vec3> path = nav.findPath(from, to, &complete);
        // A straight line through the wall would have just two points; going round takes at least
        // one corner more.
        ASSERT_GE(path.size(), 3u) << tileSize;
        EXPECT_TRUE(complete) << tileSize;
        EXPECT_LT(flatDistance(path.front(), from), 0.1f);
        EXPECT_LT(flatDistance(path.back(), to), 0.1f);
        float length = 0.f;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            length += glm::distance(path[i], path[i + 1]);
            // Neither the corners nor the legs between them touch the wall.
            for (int k = 0; k <= 20; ++k) {
                // Each leg is sampled at 21 points including both ends, since a leg can cut a
                // corner of the wall even when its end points are clear.
                glm::vec3 p = glm::mix(path[i], path[i + 1], float(k) / 20.f);
                // The mesh should keep 0.5 m from the wall; asking for 0.3 allows for the cell
                // size.
                EXPECT_FALSE(insideBox(p, kWallCentre, kWallHalf, 0.3f))
                    << "tile size " << tileSize << ", leg " << i << " passes (" << p.x << ", "
                    << p.z << ")";
            }
        }
        // Round the end of the wall is at least 2 * sqrt(5^2 + 8^2), and not much more.
        EXPECT_GT(length, 18.8f) << tileSize;
        // sqrt(89) is about 9.43, so two straight legs to the wall's end make 18.87, just over the
        // lower limit. The upper one allows for the agent radius and the corners.
        EXPECT_LT(length, 22.f) << tileSize;
    }
}

TEST_F(NavTest, RaycastStopsAtTheWallAndPassesBesideIt) {
    buildWall();
    glm::vec3 hit;
    // True means the ray was stopped, with hit at the stopping point. That is the mesh edge at
    // about x = -1, the wall's face plus the agent radius, and not the face itself.
    EXPECT_TRUE(nav.raycast(glm::vec3(-5.f, 0.f, 0.f), glm::vec3(5.f, 0.f, 0.f), &hit));
    EXPECT_NEAR(hit.x, -1.f, 0.35f);
    // z = 12 is well past the wall's end at 8 plus the radius. Nothing is in the way, so hit is
    // the end of the ray.
    EXPECT_FALSE(nav.raycast(glm::vec3(-5.f, 0.f, 12.f), glm::vec3(5.f, 0.f, 12.f), &hit));
    EXPECT_NEAR(hit.x, 5.f, 1e-3f);
    // A start off the mesh is stopped at once.
    EXPECT_TRUE(nav.raycast(glm::vec3(100.f, 0.f, 0.f), glm::vec3(5.f, 0.f, 0.f), &hit));
}

TEST_F(NavTest, BadOrEmptyInputIsRefusedWithAMessage) {
    struct Case {
        const char* name;
        std::function<void(NavMeshBuildInput&)> make;
        const char* expect;  // part of the message
    };
    // Each entry spoils a fresh input in one way and names a piece of the message it must cause,
    // so the rest of the wording may change freely.
    const std::vector<Case> cases = {
        {"nothing", [](NavMeshBuildInput&) {}, "no walkable geometry"},
        {"index out of range",
         [](NavMeshBuildInput& in) {
             in.addGround(glm::vec3(0.f), glm::vec2(10.f, 10.f));
             in.indices.back() = 99;
         },
         "walkable index"},
        {"only a cliff face",
         [](NavMeshBuildInput& in) {
             // The triangle stands upright in the plane z = 0, so it is valid geometry but far too
             // steep to walk on.
             in.addTriangle(glm::vec3(0, 0, 0), glm::vec3(0, 5, 0), glm::vec3(5, 0, 0));
         },
         "no walkable triangle"},
        {"ground smaller than the agent",
         [](NavMeshBuildInput& in) { in.addGround(glm::vec3(0.f), glm::vec2(0.6f, 0.6f)); },
         "no walkable area"},
        {"ground covered by an obstacle",
         [](NavMeshBuildInput& in) {
             in.addGround(glm::vec3(0.f), glm::vec2(10.f, 10.f));
             // These are half sizes: the obstacle is 12 m wide and covers the whole 10 m ground.
             in.addObstacle(glm::vec3(0.f, 1.f, 0.f), glm::vec3(6.f, 1.f, 6.f));
         },
         "no walkable area"},
        {"zero cell size",
         [](NavMeshBuildInput& in) {
             in.addGround(glm::vec3(0.f), glm::vec2(10.f, 10.f));
             in.settings.cellSize = 0.f;
         },
         "cellSize"},
        {"flat obstacle",
         [](NavMeshBuildInput& in) {
             in.addGround(glm::vec3(0.f), glm::vec2(10.f, 10.f));
             // The half height is 0. The message must give the obstacle's index so it can be found
             // among many.
             in.addObstacle(glm::vec3(0.f), glm::vec3(1.f, 0.f, 1.f));
         },
         "obstacle 0"},
    };
    for (const Case& c : cases) {
        NavMeshBuildInput in;
        c.make(in);
        std::string err;
        EXPECT_FALSE(nav.buildFrom(in, &err)) << c.name;
        EXPECT_NE(err.find(c.expect), std::string::npos) << c.name << ": " << err;
        // Holds because no build in this test has succeeded yet, so the table has to run before
        // buildWall() below.
        EXPECT_FALSE(nav.isBuilt()) << c.name;
    }
    // A failed rebuild keeps the mesh that was there.
    buildWall();
    std::string err;
    EXPECT_FALSE(nav.buildFrom(NavMeshBuildInput{}, &err));
    EXPECT_TRUE(nav.isBuilt());
}

TEST_F(NavTest, BuildWithoutSourcesFails) {
    // An object without a NavMeshSource adds nothing to build(), which collects its input from the
    // scene. The message must name the kind of source that is lacking.
    GameObject::Create("decor");
    std::string err;
    EXPECT_FALSE(nav.build(&err));
    EXPECT_NE(err.find("Walkable"), std::string::npos) << err;
    EXPECT_FALSE(nav.isBuilt());
}

TEST_F(NavTest, SceneSourcesArePlacedByTheirTransforms) {
    // Ground 40 x 40 centred at x = 100; a wall 16 m long turned to run along x.
    GameObject* ground = GameObject::Create("ground");
    ground->transform()->setPosition(glm::vec3(100.f, 0.f, 0.f));
    // Sources take full sizes, while addObstacle takes half sizes. The ground lies at x = 100 so
    // that a build ignoring transforms would put it round the origin, which is checked below.
    ground->AddComponent<NavMeshSource>(NavMeshSource::Kind::Walkable, glm::vec3(40, 0, 40));
    GameObject* wall = GameObject::Create("wall");
    wall->transform()->setPosition(glm::vec3(100.f, 1.5f, 0.f));
    wall->transform()->setEulerAngles(glm::vec3(0.f, 90.f, 0.f));
    // Turned by 90 degrees the 16 m run along x, from 92 to 108. Unturned the wall would end at x
    // = 100.5 and leave (104, 0, 0) walkable, so that query tells the two apart.
    wall->AddComponent<NavMeshSource>(NavMeshSource::Kind::Obstacle, glm::vec3(1, 3, 16));
    // An inactive obstacle carves nothing.
    GameObject* hidden = GameObject::Create("hidden");
    hidden->transform()->setPosition(glm::vec3(110.f, 1.f, 10.f));
    hidden->AddComponent<NavMeshSource>(NavMeshSource::Kind::Obstacle, glm::vec3(4, 2, 4));
    // The place of this obstacle is queried below and must still be walkable.
    hidden->SetActive(false);

    std::string err;
    ASSERT_TRUE(nav.build(&err)) << err;
    glm::vec3 p;
    EXPECT_FALSE(nav.samplePosition(glm::vec3(104.f, 0.f, 0.f), 0.8f, &p));  // on the wall
    EXPECT_TRUE(nav.samplePosition(glm::vec3(100.f, 0.f, 3.f), 0.5f, &p));   // beside it
    EXPECT_TRUE(nav.samplePosition(glm::vec3(110.f, 0.f, 10.f), 0.5f, &p));  // inactive
    EXPECT_FALSE(nav.samplePosition(glm::vec3(0.f, 0.f, 0.f), 2.f, &p));     // off the ground
    bool complete = false;
    std::vector<glm::vec3> path =
        nav.findPath(glm::vec3(100.f, 0.f, -5.f), glm::vec3(100.f, 0.f, 5.f), &complete);
    EXPECT_TRUE(complete);
    for (const glm::vec3& c : path)
        EXPECT_FALSE(insideBox(c, glm::vec3(100.f, 0.f, 0.f), glm::vec3(8.f, 0.f, 0.5f), 0.3f));
}

TEST_F(NavTest, AgentsBuildTheSceneMeshOnFirstNeed) {
    GameObject* ground = GameObject::Create("ground");
    ground->AddComponent<NavMeshSource>(NavMeshSource::Kind::Walkable, glm::vec3(30, 0, 30));
    NavMeshAgent* a = spawn(glm::vec3(-5.f, 0.f, 0.f));
    // Neither the source nor the agent's wake-up builds anything; the first SetDestination does,
    // and it must already succeed on the new mesh.
    EXPECT_FALSE(nav.isBuilt());
    EXPECT_TRUE(a->SetDestination(glm::vec3(5.f, 0.f, 0.f)));
    EXPECT_TRUE(nav.isBuilt());
    EXPECT_TRUE(a->isOnNavMesh());
}

TEST_F(NavTest, SceneUnloadDropsTheMesh) {
    World::current().registerScene("nav_test_empty", 9100, [] {});
    buildWall();
    NavMeshAgent* keeper = spawn(glm::vec3(-5.f, 0.f, 0.f));
    // The agent outlives the scene while the mesh does not. Its path belonged to that mesh and has
    // to go with it.
    DontDestroyOnLoad(keeper->gameObject());
    ASSERT_TRUE(keeper->SetDestination(glm::vec3(5.f, 0.f, 0.f)));
    world.loadSceneNow("nav_test_empty");
    EXPECT_FALSE(nav.isBuilt());
    EXPECT_FALSE(keeper->isOnNavMesh());
    EXPECT_FALSE(keeper->hasPath());
    frames(3);  // a surviving agent waits for the next mesh without complaint
    buildOpenGround();
    // No frame runs after the new build, so the waiting agent joins as part of the build itself.
    EXPECT_TRUE(keeper->isOnNavMesh());
}

// ---------------------------------------------------------------- agents

TEST_F(NavTest, AgentWalksRoundTheWallToItsDestination) {
    buildWall();
    NavMeshAgent* a = spawn(glm::vec3(-5.f, 0.f, 0.f));
    ASSERT_TRUE(a->isOnNavMesh());
    const glm::vec3 target(5.f, 0.f, 0.f);
    ASSERT_TRUE(a->SetDestination(target));
    // The path is found during a frame, not inside SetDestination. Until then the distance reads
    // as infinite, so code asking whether it is below some limit does not take the agent for
    // arrived.
    EXPECT_TRUE(a->pathPending());
    EXPECT_TRUE(std::isinf(a->remainingDistance()));
    frames(1);
    ASSERT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    EXPECT_EQ(a->pathStatus(), NavMeshAgent::PathStatus::Complete);
    // The reading is the walk round the wall, not the straight 10 m.
    EXPECT_GT(a->remainingDistance(), 18.f);
    EXPECT_LT(a->remainingDistance(), 25.f);

    float lastRemaining = a->remainingDistance();
    // Set once the remaining distance rises by more than 5 cm from one frame to the next. A
    // reading that switched between the walk and the straight line would show up here.
    bool grew = false;
    bool arrived = runUntil([&] { return a->remainingDistance() == 0.f; }, 20.f,
                            [&] {
                                const glm::vec3 p = a->transform()->position();
                                EXPECT_FALSE(insideBox(p, kWallCentre, kWallHalf, 0.2f))
                                    << p.x << ", " << p.z;
                                const float r = a->remainingDistance();
                                if (r > lastRemaining + 0.05f) grew = true;
                                lastRemaining = r;
                            });
    ASSERT_TRUE(arrived);
    EXPECT_FALSE(grew);
    EXPECT_LT(flatDistance(a->transform()->position(), target), 0.15f);
    // Arriving does not drop the path; hasPath stays true with a remaining distance of 0.
    EXPECT_TRUE(a->hasPath());
    // Asking again for the same point keeps the agent at rest.
    EXPECT_TRUE(a->SetDestination(target));
    frames(30);
    EXPECT_EQ(a->remainingDistance(), 0.f);
    EXPECT_LT(glm::length(a->velocity()), 0.05f);
}

namespace {

// Game code in the usual pattern: every physics step it sets the destination again and turns
// the agent off once the remaining distance is 5 m or less.
class StopAtFive : public Behaviour {
  public:
    // Must be set before the first physics step, which uses it without a check. The test sets it
    // right after adding the component, before any frame runs.
    NavMeshAgent* agent = nullptr;
    glm::vec3 goal{0.f};
    int steps = 0;
    void FixedUpdate() override {
        // A disabled agent refuses destinations, so without this return the EXPECT below would
        // fail once the agent has been turned off.
        if (!agent->enabled()) return;
        ++steps;
        EXPECT_TRUE(agent->SetDestination(goal));
        // Read right after the new request, when a path may be pending. If that reading were 0 the
        // agent would be turned off on the very first step.
        if (agent->remainingDistance() <= 5.f) agent->setEnabled(false);
    }
};

}  // namespace

TEST_F(NavTest, DestinationSetEveryStepKeepsThePathAndTheReadingHonest) {
    buildWall();
    NavMeshAgent* a = spawn(glm::vec3(-5.f, 0.f, 0.f));
    StopAtFive* game = a->gameObject()->AddComponent<StopAtFive>();
    game->agent = a;
    game->goal = glm::vec3(5.f, 0.f, 0.f);
    frames(60 * 10);
    ASSERT_FALSE(a->enabled());
    EXPECT_GT(game->steps, 100);  // it walked; no reading while the path was pending stopped it
    // Turned off 5 m (along the path) from the goal: past the end of the wall at z = 8.5.
    const float left = flatDistance(a->transform()->position(), game->goal);
    // The last corner is more than 9 m from the goal, so with 5 m left the agent is on the final
    // straight leg. The straight distance measured here then matches the distance along the path.
    EXPECT_GT(left, 4.f);
    EXPECT_LT(left, 5.2f);
}

TEST_F(NavTest, StoppingDistanceHaltsShortOfTheDestination) {
    buildOpenGround();
    NavMeshAgent* a = spawn(glm::vec3(-10.f, 0.f, 0.f));
    a->stoppingDistance = 3.f;
    ASSERT_TRUE(a->SetDestination(glm::vec3(10.f, 0.f, 0.f)));
    frames(60 * 10);
    // It halts 3 m before x = 10. The remaining distance is still measured to the destination
    // itself, so it settles at 3 and not at 0.
    EXPECT_NEAR(a->transform()->position().x, 7.f, 0.4f);
    EXPECT_NEAR(a->remainingDistance(), 3.f, 0.4f);
}

TEST_F(NavTest, StopHoldsTheAgentAndResumeWalksOn) {
    buildOpenGround();
    NavMeshAgent* a = spawn(glm::vec3(-10.f, 0.f, 0.f));
    ASSERT_TRUE(a->SetDestination(glm::vec3(10.f, 0.f, 0.f)));
    frames(60);
    a->Stop();
    EXPECT_TRUE(a->isStopped());
    frames(60);  // slows down at its acceleration
    // Taken after a second of braking, since Stop does not freeze the agent on the spot. From here
    // on it has to stay within a centimetre.
    const glm::vec3 held = a->transform()->position();
    frames(90);
    EXPECT_LT(glm::distance(a->transform()->position(), held), 0.01f);
    EXPECT_LT(glm::length(a->velocity()), 0.01f);
    // Stop keeps the path, which is why Resume can walk on without a new SetDestination.
    EXPECT_TRUE(a->hasPath());
    EXPECT_GT(a->remainingDistance(), 5.f);
    a->Resume();
    EXPECT_TRUE(runUntil([&] { return a->remainingDistance() == 0.f; }, 15.f));
    EXPECT_NEAR(a->transform()->position().x, 10.f, 0.15f);
}

TEST_F(NavTest, DisabledAgentStaysAndRejoinsWhereItStands) {
    buildOpenGround();
    NavMeshAgent* a = spawn(glm::vec3(-10.f, 0.f, 0.f));
    ASSERT_TRUE(a->SetDestination(glm::vec3(10.f, 0.f, 0.f)));
    frames(60);
    a->setEnabled(false);
    EXPECT_FALSE(a->isOnNavMesh());
    // Turned off, the agent is out of the crowd and refuses new destinations.
    EXPECT_FALSE(a->SetDestination(glm::vec3(0.f, 0.f, 10.f)));
    const glm::vec3 held = a->transform()->position();
    frames(120);
    // Exact equality: nothing may write to the transform while the agent is disabled, not even to
    // slow it down.
    EXPECT_EQ(a->transform()->position(), held);
    EXPECT_EQ(nav.agentsOnMesh(), 0);

    // Moved while disabled, it joins at its new place when enabled again.
    a->transform()->setPosition(glm::vec3(3.f, 0.f, 3.f));
    a->setEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    // Disabling dropped the old destination, so the agent waits for a new one after it rejoins.
    EXPECT_FALSE(a->hasPath());
    EXPECT_LT(flatDistance(a->nextPosition(), glm::vec3(3.f, 0.f, 3.f)), 0.05f);
    ASSERT_TRUE(a->SetDestination(glm::vec3(3.f, 0.f, 8.f)));
    EXPECT_TRUE(runUntil([&] { return a->remainingDistance() == 0.f; }, 10.f));
}

TEST_F(NavTest, TimeScaleZeroFreezesAgents) {
    buildOpenGround();
    NavMeshAgent* a = spawn(glm::vec3(-10.f, 0.f, 0.f));
    ASSERT_TRUE(a->SetDestination(glm::vec3(10.f, 0.f, 0.f)));
    frames(30);
    world.time().timeScale = 0.f;
    const glm::vec3 held = a->transform()->position();
    // The frames still run, but with no scaled time in them, so the position may not change at
    // all.
    frames(120);
    EXPECT_EQ(a->transform()->position(), held);
    world.time().timeScale = 1.f;
    frames(30);
    // No new destination was given: the path has to outlast the freeze.
    EXPECT_GT(a->transform()->position().x, held.x + 0.5f);
}

TEST_F(NavTest, AgentsWalkingThroughEachOtherKeepApart) {
    buildOpenGround();
    struct Case {
        glm::vec3 a, b;
    };
    // Head on, and crossing at a right angle.
    const std::vector<Case> cases = {
        {glm::vec3(-6.f, 0.f, 0.f), glm::vec3(6.f, 0.f, 0.f)},
        {glm::vec3(-6.f, 0.f, 0.f), glm::vec3(0.f, 0.f, -6.f)},
    };
    for (const Case& c : cases) {
        NavMeshAgent* a = spawn(c.a, "a");
        NavMeshAgent* b = spawn(c.b, "b");
        // Each goal is the start mirrored through the origin. Both agents walk 12 m at the same
        // speed and would meet exactly in the middle if neither gave way.
        const glm::vec3 goalA = -c.a, goalB = -c.b;
        ASSERT_TRUE(a->SetDestination(goalA));
        ASSERT_TRUE(b->SetDestination(goalB));
        float closest = 1e9f;
        // The condition is always false, so the full 12 s are run and the distance is watched
        // through the meeting and the arrival.
        runUntil([] { return false; }, 12.f,
                 [&] {
                     closest = std::min(closest, flatDistance(a->transform()->position(),
                                                              b->transform()->position()));
                 });
        // The closest approach may fall 15 cm short of the two radii, as agents in a crowd can
        // press into each other a little.
        EXPECT_GT(closest, a->radius + b->radius - 0.15f);
        EXPECT_LT(flatDistance(a->transform()->position(), goalA), 0.5f);
        EXPECT_LT(flatDistance(b->transform()->position(), goalB), 0.5f);
        // Destroyed at once so that the next pair starts on empty ground. The count of 0 after the
        // loop shows that the agents signed off without a frame.
        world.destroyImmediate(a->gameObject());
        world.destroyImmediate(b->gameObject());
    }
    EXPECT_EQ(nav.agentCount(), 0);
}

TEST_F(NavTest, AnAgentStandingStillLeavesItsTransformUnmoved) {
    buildOpenGround();
    NavMeshAgent* a = spawn(glm::vec3(-3.f, 0.f, 0.f));
    ASSERT_TRUE(a->SetDestination(glm::vec3(3.f, 0.f, 0.f)));
    // Waits for the velocity to be exactly 0 too, because an agent can read as arrived while it
    // still settles.
    ASSERT_TRUE(runUntil(
        [&] { return a->remainingDistance() == 0.f && glm::length(a->velocity()) == 0.f; }, 10.f));
    frames(2);
    const glm::vec3 at = a->transform()->position();
    // The count goes up when the transform is written, so it catches an agent that writes the same
    // position again each frame. The position check alone would miss that.
    const uint32_t count = a->transform()->changeCount();
    frames(30);
    EXPECT_EQ(a->transform()->position(), at);
    EXPECT_EQ(a->transform()->changeCount(), count) << "standing still counts as moving";
    ASSERT_TRUE(a->SetDestination(glm::vec3(-3.f, 0.f, 0.f)));
    frames(10);
    EXPECT_NE(a->transform()->changeCount(), count);
    EXPECT_LT(a->transform()->position().x, at.x - 0.1f);
}

TEST_F(NavTest, UnreachableDestinations) {
    buildWall();
    struct Case {
        const char* name;
        glm::vec3 target;
        bool accepted;
    };
    // The middle of the wall is accepted because walkable mesh lies about 1 m away. The next two
    // are too far from the mesh, sideways or upwards, and a coordinate that is not a number must
    // be refused before it gets into the path search.
    const std::vector<Case> cases = {
        {"inside the wall", glm::vec3(0.f, 0.f, 0.f), true},
        {"far off the ground", glm::vec3(200.f, 0.f, 0.f), false},
        {"high above the ground", glm::vec3(5.f, 60.f, 5.f), false},
        {"not a number", glm::vec3(std::nanf(""), 0.f, 0.f), false},
    };
    for (const Case& c : cases) {
        NavMeshAgent* a = spawn(glm::vec3(-5.f, 0.f, 3.f), c.name);
        EXPECT_EQ(a->SetDestination(c.target), c.accepted) << c.name;
        frames(60 * 8, kDt);
        const glm::vec3 p = a->transform()->position();
        EXPECT_FALSE(insideBox(p, kWallCentre, kWallHalf, 0.2f)) << c.name;
        if (c.accepted) {
            // It walks to the nearest point beside the wall.
            EXPECT_EQ(a->remainingDistance(), 0.f) << c.name;
            // Both long sides are equally near the target. The expected stop is on the agent's own
            // side, at 0.5 m wall plus 0.5 m radius.
            EXPECT_LT(flatDistance(p, glm::vec3(-1.f, 0.f, 0.f)), 0.5f) << c.name;
        } else {
            EXPECT_FALSE(a->hasPath()) << c.name;
            EXPECT_TRUE(std::isinf(a->remainingDistance())) << c.name;
            // A refused request must not set the agent moving, not even towards the mesh edge
            // nearest to the target.
            EXPECT_LT(flatDistance(p, glm::vec3(-5.f, 0.f, 3.f)), 0.01f) << c.name;
        }
        world.destroyImmediate(a->gameObject());
    }
}

TEST_F(NavTest, UnreachableIslandGivesAPartialPath) {
    NavMeshBuildInput in;
    in.addGround(glm::vec3(0.f), glm::vec2(20.f, 20.f));
    // The first ground ends at x = 10 and the second starts at x = 25, so both carry mesh but
    // nothing joins them.
    in.addGround(glm::vec3(30.f, 0.f, 0.f), glm::vec2(10.f, 10.f));  // across a gap
    std::string err;
    ASSERT_TRUE(nav.buildFrom(in, &err)) << err;
    // Starts as true so that findPath has to clear it.
    bool complete = true;
    std::vector<glm::vec3> path =
        nav.findPath(glm::vec3(0.f), glm::vec3(30.f, 0.f, 0.f), &complete);
    ASSERT_FALSE(path.empty());
    EXPECT_FALSE(complete);
    EXPECT_NEAR(path.back().x, 9.4f, 0.3f);  // the near edge of the first ground

    NavMeshAgent* a = spawn(glm::vec3(0.f));
    // Accepted, since the point itself is on the mesh; that it can't be reached shows just in the
    // path status. The agent counts as arrived at the end of the partial path.
    ASSERT_TRUE(a->SetDestination(glm::vec3(30.f, 0.f, 0.f)));
    EXPECT_TRUE(runUntil([&] { return a->remainingDistance() == 0.f; }, 10.f));
    EXPECT_EQ(a->pathStatus(), NavMeshAgent::PathStatus::Partial);
    EXPECT_LT(flatDistance(a->transform()->position(), path.back()), 0.15f);
}

TEST_F(NavTest, AgentOffTheMeshStaysPutAndSaysSoOnce) {
    buildWall();
    Log::setQuiet(true);
    const int before = Log::problemCount();
    NavMeshAgent* a = spawn(glm::vec3(100.f, 0.f, 100.f), "lost");
    EXPECT_FALSE(a->isOnNavMesh());
    // Ten refused requests and thirty frames may add one problem in all, or a lost agent would
    // flood the log.
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(a->SetDestination(glm::vec3(5.f, 0.f, 5.f)));
    frames(30);
    EXPECT_EQ(Log::problemCount() - before, 1);
    // The agent may not be pulled to the mesh from this far away, so its position has to stay
    // exactly as set.
    EXPECT_EQ(a->transform()->position(), glm::vec3(100.f, 0.f, 100.f));
    EXPECT_TRUE(std::isinf(a->remainingDistance()));
    EXPECT_FALSE(a->pathPending());
    // Placed a metre from the ground it snaps onto it and can walk.
    a->transform()->setPosition(glm::vec3(-5.f, 1.f, 21.f));
    // The new position is noticed during the next frame, with no call to the agent.
    frames(1);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_NEAR(a->transform()->position().y, 0.f, 0.25f);
    EXPECT_TRUE(a->SetDestination(glm::vec3(-5.f, 0.f, 10.f)));
    // Quiet mode is shared by the whole process, so it is switched back for the tests that follow.
    Log::setQuiet(false);
}

TEST_F(NavTest, ChangingTheDestinationMidwayRepaths) {
    buildWall();
    NavMeshAgent* a = spawn(glm::vec3(-5.f, 0.f, 0.f));
    ASSERT_TRUE(a->SetDestination(glm::vec3(5.f, 0.f, 0.f)));
    // 1.5 s into the walk round the wall, so the agent is well away from its start when it has to
    // turn.
    frames(90);
    const glm::vec3 second(-5.f, 0.f, -15.f);
    ASSERT_TRUE(a->SetDestination(second));
    EXPECT_TRUE(a->pathPending());
    // destination() gives the new point at once, although the path to it is still pending.
    EXPECT_LT(flatDistance(a->destination(), second), 0.1f);
    ASSERT_TRUE(runUntil([&] { return a->remainingDistance() == 0.f; }, 20.f,
                         [&] {
                             EXPECT_FALSE(insideBox(a->transform()->position(), kWallCentre,
                                                    kWallHalf, 0.2f));
                         }));
    EXPECT_LT(flatDistance(a->transform()->position(), second), 0.15f);
}

TEST_F(NavTest, AgentTurnsToFaceItsWalkAtItsAngularSpeed) {
    buildOpenGround();
    NavMeshAgent* a = spawn(glm::vec3(-10.f, 0.f, 0.f));  // faces +z
    a->angularSpeed = 90.f;
    ASSERT_TRUE(a->SetDestination(glm::vec3(10.f, 0.f, 0.f)));
    // These frames let the path be found and the walk begin before the turn is timed.
    frames(2);
    frames(30);  // half a second: at most 45 degrees turned
    const glm::vec3 f0 = a->transform()->forward();
    // At most 32 frames at 90 degrees a second have turned it, which is 48 degrees. The cosine is
    // then 0.67, still above 0.6; an agent that snapped round would be near 0.
    EXPECT_GT(f0.z, 0.6f);
    // 1.5 s are enough for 135 degrees, so the quarter turn towards +x must be complete.
    frames(90);
    EXPECT_GT(a->transform()->forward().x, 0.99f);

    // Without updateRotation the turn is left to the game.
    NavMeshAgent* b = spawn(glm::vec3(-10.f, 0.f, 5.f));
    b->updateRotation = false;
    ASSERT_TRUE(b->SetDestination(glm::vec3(10.f, 0.f, 5.f)));
    frames(60);
    EXPECT_GT(b->transform()->forward().z, 0.999f);
}

TEST_F(NavTest, WithoutUpdatePositionOnlyTheSimulationMoves) {
    buildOpenGround();
    NavMeshAgent* a = spawn(glm::vec3(-10.f, 0.f, 0.f));
    // nextPosition() and velocity() go on showing the simulated agent, while the game decides what
    // to do with the transform.
    a->updatePosition = false;
    const glm::vec3 start = a->transform()->position();
    ASSERT_TRUE(a->SetDestination(glm::vec3(10.f, 0.f, 0.f)));
    frames(60);
    EXPECT_EQ(a->transform()->position(), start);
    EXPECT_GT(a->nextPosition().x, -8.f);
    EXPECT_GT(a->velocity().x, 1.f);
}

TEST_F(NavTest, WarpAndMovingTheTransformKeepTheDestination) {
    buildWall();
    NavMeshAgent* a = spawn(glm::vec3(-5.f, 0.f, 0.f));
    const glm::vec3 target(5.f, 0.f, 0.f);
    ASSERT_TRUE(a->SetDestination(target));
    frames(10);
    // A refused warp changes nothing: the agent keeps its place on the mesh.
    EXPECT_FALSE(a->Warp(glm::vec3(300.f, 0.f, 0.f)));  // nowhere near the mesh
    EXPECT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->Warp(glm::vec3(5.f, 0.f, 10.f)));
    EXPECT_LT(flatDistance(a->transform()->position(), glm::vec3(5.f, 0.f, 10.f)), 0.01f);
    // The path from the new place is found in this frame. It is a straight 10 m along the far side
    // of the wall, instead of the long way round.
    frames(1);
    EXPECT_GT(a->remainingDistance(), 9.f);
    EXPECT_LT(a->remainingDistance(), 11.f);

    // Game code moving the transform puts the agent there too.
    a->transform()->setPosition(glm::vec3(5.f, 0.f, -6.f));
    frames(1);
    // Allows 0.2 m because the agent already walks a little in the frame that picks up its new
    // place.
    EXPECT_LT(flatDistance(a->nextPosition(), glm::vec3(5.f, 0.f, -6.f)), 0.2f);
    ASSERT_TRUE(runUntil([&] { return a->remainingDistance() == 0.f; }, 10.f));
    EXPECT_LT(flatDistance(a->transform()->position(), target), 0.15f);
}

TEST_F(NavTest, ResetPathForgetsTheDestination) {
    buildOpenGround();
    NavMeshAgent* a = spawn(glm::vec3(-10.f, 0.f, 0.f));
    ASSERT_TRUE(a->SetDestination(glm::vec3(10.f, 0.f, 0.f)));
    frames(30);
    a->ResetPath();
    EXPECT_FALSE(a->hasPath());
    EXPECT_TRUE(std::isinf(a->remainingDistance()));
    // Without a destination the agent still has to brake, so the resting place is measured a
    // second later.
    frames(60);
    const glm::vec3 held = a->transform()->position();
    frames(60);
    EXPECT_LT(glm::distance(a->transform()->position(), held), 0.01f);
}

TEST_F(NavTest, ManyAgentsAllJoinAndWalk) {
    buildOpenGround();
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 150; ++i) {
        // 15 columns 2.4 m apart and 10 rows 1.2 m apart: agent 16 is column 1, row 1, at x =
        // -15.6, z = -16.8. The last row starts at z = -7.2, so goals 20 m ahead are still on the
        // ground.
        const glm::vec3 at(-18.f + float(i % 15) * 2.4f, 0.f, -18.f + float(i / 15) * 1.2f);
        agents.push_back(spawn(at, "a" + std::to_string(i)));
    }
    frames(1);
    EXPECT_EQ(nav.agentsOnMesh(), 150);
    for (NavMeshAgent* a : agents) {
        a->speed = 4.f;
        ASSERT_TRUE(a->SetDestination(a->nextPosition() + glm::vec3(0.f, 0.f, 20.f)));
    }
    frames(60 * 3);
    int walked = 0;
    // The first four rows decide this count, as they start between z = -18 and -14.4; the others
    // start beyond -14. Up to nine agents may lag behind.
    for (NavMeshAgent* a : agents) walked += a->transform()->position().z > -14.f ? 1 : 0;
    EXPECT_GT(walked, 140);
    // Half of them destroyed mid-walk leave the crowd cleanly.
    for (size_t i = 0; i < agents.size(); i += 2) Destroy(agents[i]->gameObject());
    frames(2);
    // Every second index from 0 to 148 was destroyed, 75 of 150. Both counts must drop, so no
    // place in the crowd stays taken by a destroyed agent.
    EXPECT_EQ(nav.agentCount(), 75);
    EXPECT_EQ(nav.agentsOnMesh(), 75);
}

// Packed groups in a crush where every agent has its full set of neighbours: one group
// funnelling round the end of the wall, and two groups crossing each other at a right angle
// in the open. Each agent still reaches its own spot, and none walks through another or
// leaves the mesh (or cuts through the wall).
TEST_F(NavTest, PackedGroupsAllArriveApartAndOnTheMesh) {
    struct Group {
        glm::vec3 from;  // corner of a block of 5 spots across and `rows` deep, 1.2 m apart
        glm::vec3 to;    // corner of the block of goals, 2.2 m apart
        int rows;
    };
    struct Case {
        const char* name;
        bool wall;
        std::vector<Group> groups;
    };
    // The first case sends 8 rows of 5, 40 agents, round one wall end. The second sends 40 along x
    // and 20 along z through the same open space.
    const std::vector<Case> cases = {
        {"round the wall", true, {{glm::vec3(-14.f, 0.f, -5.f), glm::vec3(5.f, 0.f, -8.f), 8}}},
        {"crossing in the open",
         false,
         {{glm::vec3(-17.f, 0.f, -3.f), glm::vec3(8.f, 0.f, -6.f), 8},
          {glm::vec3(-3.f, 0.f, -19.f), glm::vec3(-5.f, 0.f, 11.f), 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.wall)
            buildWall();
        else
            buildOpenGround();
        struct Walker {
            NavMeshAgent* agent;
            glm::vec3 goal;
        };
        std::vector<Walker> walkers;
        for (const Group& g : c.groups)
            for (int i = 0; i < 5 * g.rows; ++i) {
                // The same cell is scaled twice: agent 7 is column 2, row 1, so it starts at from
                // + (2.4, 0, 1.2) and goes to to + (4.4, 0, 2.2). The wider goals give each agent
                // room to stand.
                const glm::vec3 cell(float(i % 5), 0.f, float(i / 5));
                walkers.push_back(
                    {spawn(g.from + cell * 1.2f, "w" + std::to_string(walkers.size())),
                     g.to + cell * 2.2f});
            }
        // All agents must have joined before destinations are given, or a refused one would be
        // mistaken for a fault in the walk.
        frames(1);
        ASSERT_EQ(nav.agentsOnMesh(), int(walkers.size()));
        for (Walker& w : walkers) ASSERT_TRUE(w.agent->SetDestination(w.goal));
        float closest = 1e9f;
        // Problems are counted over the whole run and checked once at the end, so one bad agent
        // gives one failure instead of one for each frame.
        int offMesh = 0, inWall = 0;
        // Arrivals in a block push each other about: within a metre is there.
        auto late = [&] {
            return std::count_if(walkers.begin(), walkers.end(), [](const Walker& w) {
                return flatDistance(w.agent->transform()->position(), w.goal) > 1.f;
            });
        };
        // The result is not used: late() is asked again afterwards, so a timeout reports how many
        // agents fell short.
        runUntil([&] { return late() == 0; }, 40.f,
                 [&] {
                     for (size_t i = 0; i < walkers.size(); ++i) {
                         const glm::vec3 p = walkers[i].agent->transform()->position();
                         glm::vec3 onMesh;
                         if (!nav.samplePosition(p, 0.2f, &onMesh)) ++offMesh;
                         if (c.wall && insideBox(p, kWallCentre, kWallHalf, 0.f)) ++inWall;
                         // Starting at i + 1 compares each pair once: 780 pairs for 40 agents and
                         // 1770 for 60.
                         for (size_t j = i + 1; j < walkers.size(); ++j)
                             closest = std::min(
                                 closest,
                                 flatDistance(p, walkers[j].agent->transform()->position()));
                     }
                 });
        EXPECT_EQ(late(), 0) << "agents short of their spots";
        EXPECT_EQ(offMesh, 0);
        EXPECT_EQ(inWall, 0);
        EXPECT_GT(closest, 0.5f) << "two agents of radius 0.5 overlapped by half";
        // The next case builds another mesh and counts its agents from zero, so these have to be
        // gone at once.
        for (Walker& w : walkers) world.destroyImmediate(w.agent->gameObject());
    }
}

// ---------------------------------------------------------------- the mesh cache

namespace {

namespace fs = std::filesystem;

// The environment variable that tells a re-run of this test binary, under an unprivileged
// user, which folder to use.
constexpr const char* kReadOnlyDirVar = "DRENMOOR_NAVCACHE_READONLY_DIR";

// Gives each cache test a data folder and log file of its own. A test builds through
// buildCached(), which tells whether the mesh was loaded, and reads what was said about it with
// cacheLines().
struct NavCacheTest : NavTest {
    fs::path dir;

    void SetUp() override {
        // mkdtemp writes the real name over the X characters, so the string has to be writable and
        // holds the folder's path afterwards.
        std::string pattern = (fs::temp_directory_path() / "drenmoor-navcache-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        setDataDir(dir.string());
        nav.cacheName = "field";
        Log::setQuiet(true);
        Log::open((dir / "test.log").string());
    }
    void TearDown() override {
        // The log file lies in the folder about to be deleted, so it is closed first.
        Log::close();
        Log::setQuiet(false);
        setDataDir("");
        std::error_code ec;
        // A test may end early and leave the folder read-only, and then its contents could not be
        // removed. The error code keeps both calls from throwing during clean-up.
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    // The cache file sits in a navmesh folder under the data folder and is named after cacheName.
    fs::path file() const { return dir / "navmesh" / "field.navmesh"; }
    // Log lines about the cache written since the last call.
    std::vector<std::string> cacheLines() {
        // Closing the log makes sure its lines are on disk. The file is then deleted and opened
        // afresh, so the next call sees new lines alone. Calling this and ignoring the result
        // throws older lines away.
        Log::close();
        std::ifstream in(dir / "test.log");
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            if (line.find("cache") != std::string::npos) out.push_back(line);
        fs::remove(dir / "test.log");
        Log::open((dir / "test.log").string());
        return out;
    }
    // Builds and tells whether the mesh came from the cache.
    bool buildCached(const NavMeshBuildInput& in) {
        std::string err;
        // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
        EXPECT_TRUE(nav.buildFrom(in, &err)) << err;
        return nav.lastBuild().fromCache;
    }
    std::vector<glm::vec3> pathRoundTheWall() const {
        return nav.findPath(glm::vec3(-5.f, 0.f, 0.f), glm::vec3(5.f, 0.f, 0.f));
    }
};

}  // namespace

TEST_F(NavCacheTest, SecondBuildLoadsTheSameMeshAndAChangedInputBuildsAgain) {
    EXPECT_FALSE(buildCached(groundWithWall()));
    ASSERT_TRUE(fs::is_regular_file(file()));
    const auto built = pathRoundTheWall();
    const int polygons = nav.lastBuild().polygons;
    // Drops the mesh in memory, so the equal path below has to come from the file.
    nav.clear();
    EXPECT_TRUE(buildCached(groundWithWall()));
    EXPECT_EQ(nav.lastBuild().polygons, polygons);
    EXPECT_EQ(pathRoundTheWall(), built);  // the very same corners

    struct Change {
        const char* name;
        std::function<void(NavMeshBuildInput&)> apply;
    };
    // Each change touches a different part of the input: an obstacle's place or turn, the amount
    // of ground, one vertex, and two settings. A cache check that left one of them out would load
    // the wrong mesh for that entry.
    const std::vector<Change> changes = {
        {"wall moved", [](NavMeshBuildInput& in) { in.obstacles[0].centre.x += 0.25f; }},
        {"wall turned", [](NavMeshBuildInput& in) { in.obstacles[0].yawDegrees = 10.f; }},
        {"more ground",
         [](NavMeshBuildInput& in) {
             in.addGround({30, 0, 0}, {10, 10});
         }},
        {"ground raised", [](NavMeshBuildInput& in) { in.vertices[0].y += 0.1f; }},
        {"wider agent", [](NavMeshBuildInput& in) { in.settings.agentRadius = 0.8f; }},
        {"finer cells", [](NavMeshBuildInput& in) { in.settings.cellSize = 0.25f; }},
    };
    for (const Change& c : changes) {
        NavMeshBuildInput in = groundWithWall();
        c.apply(in);
        // Discards the lines of earlier builds, so the count below belongs to this build alone.
        cacheLines();
        EXPECT_FALSE(buildCached(in)) << c.name;
        EXPECT_EQ(cacheLines().size(), 1u) << c.name;  // says why it built
        // There is one file per cache name, so each changed mesh takes the place of the one
        // before. That is also why the first input has to be built again after the loop.
        EXPECT_TRUE(buildCached(in)) << c.name << " is cached in its turn";
    }
    // The file is replaced by a rename, never rewritten in place, and no temporary is left.
    EXPECT_FALSE(buildCached(groundWithWall()));
    for (const auto& e : fs::directory_iterator(dir / "navmesh"))
        EXPECT_EQ(e.path().filename(), "field.navmesh");
}

TEST_F(NavCacheTest, BadCacheFilesAreBuiltAgainWithOneLineAndReplaced) {
    ASSERT_FALSE(buildCached(groundWithWall()));
    const auto expected = pathRoundTheWall();
    std::string good;
    {
        std::ifstream in(file(), std::ios::binary);
        // Keeps the exact bytes of a good file, from which the damaged versions are made.
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A file of some size is needed for cutting it in half or changing its middle byte to mean
    // anything.
    ASSERT_GT(good.size(), 1000u);
    auto write = [&](const std::string& bytes) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the next build reads it.
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes;
    };
    struct Case {
        const char* name;
        std::function<void()> spoil;
        int warnings;  // damage is one; a folder in the way is a second, as it cannot be replaced
    };
    const std::vector<Case> cases = {
        {"missing", [&] { fs::remove(file()); }, 0},
        {"empty", [&] { write(""); }, 1},
        {"cut in half", [&] { write(good.substr(0, good.size() / 2)); }, 1},
        {"last byte gone", [&] { write(good.substr(0, good.size() - 1)); }, 1},
        {"a byte flipped",
         [&] {
             std::string bad = good;
             // Flips a single bit in the middle. The length stays right, so just a check of the
             // contents can notice it.
             bad[bad.size() / 2] = char(bad[bad.size() / 2] ^ 0x40);
             write(bad);
         },
         1},
        {"someone else's file", [&] { write("hello, I am not a navigation mesh\n"); }, 1},
        {"a folder",
         [&] {
             fs::remove(file());
             // A folder can be neither read as a mesh nor replaced by a renamed file, so loading
             // and saving both complain.
             fs::create_directory(file());
         },
         2},
        {"a named pipe",
         [&] {
             fs::remove(file());
             // Opening a pipe for reading normally waits for a writer. A loader that simply opened
             // the path would hang here, so it has to notice that this is no regular file.
             ASSERT_EQ(mkfifo(file().c_str(), 0644), 0);
         },
         1},
    };
    for (const Case& c : cases) {
        c.spoil();
        // Older lines are dropped and the problem count is read after the damage is done, so both
        // checks below cover this one rebuild.
        cacheLines();
        const int problems = Log::problemCount();
        nav.clear();
        EXPECT_FALSE(buildCached(groundWithWall())) << c.name;
        // The damage may cost time but must not change the mesh, so the corners are compared
        // exactly with those of the first build.
        EXPECT_EQ(pathRoundTheWall(), expected) << c.name;
        const auto lines = cacheLines();
        // Even a missing file gets its line in the log, though it does not count as a problem.
        EXPECT_GE(lines.size(), 1u) << c.name;
        EXPECT_EQ(Log::problemCount() - problems, c.warnings) << c.name;
        // A folder in the way cannot be replaced; everything else is.
        if (fs::is_directory(file())) {
            // The folder is empty, so a plain remove works. The next case then starts with no file
            // at all, which its own remove accepts.
            fs::remove(file());
            continue;
        }
        EXPECT_TRUE(buildCached(groundWithWall())) << c.name << ": the file was not replaced";
    }
}

TEST_F(NavCacheTest, AnUnwritableFolderOnlyCostsTheCache) {
    // In a data folder the user may not write, builds work, say once that the mesh is not
    // kept and leave nothing behind, and a mesh kept earlier still loads. Root writes
    // anywhere, so as root the test runs these checks again in itself as an unprivileged user.
    auto check = [&](const fs::path& readOnly) {
        setDataDir(readOnly.string());
        nav.cacheName = "field";
        const int problems = Log::problemCount();
        // No file of this name is in the folder, so the mesh is built and the attempt to save it
        // fails with one problem.
        EXPECT_FALSE(buildCached(groundWithWall()));
        EXPECT_EQ(Log::problemCount() - problems, 1);
        // The one entry is kept.navmesh, so the failed save left no temporary file behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(readOnly / "navmesh"), {}), 1);
        nav.cacheName = "kept";
        EXPECT_TRUE(buildCached(groundWithWall()));
    };
    // This branch runs in the second process, started further down. The parent has prepared the
    // folder and set its permissions, so just the checks are left to do.
    if (const char* given = std::getenv(kReadOnlyDirVar)) {
        check(given);
        return;
    }
    nav.cacheName = "kept";
    // Makes the file to be found later, while the data folder can still be written.
    ASSERT_FALSE(buildCached(groundWithWall()));
    const fs::path readOnly = dir / "readonly";
    fs::create_directories(readOnly / "navmesh");
    fs::copy_file(dir / "navmesh" / "kept.navmesh", readOnly / "navmesh" / "kept.navmesh");
    // Everyone may read and enter but nobody may write. The group and others need this as well,
    // because mkdtemp makes a folder that its owner alone can enter and the second process runs as
    // another user.
    const auto rx = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                    fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    for (const fs::path& p : {dir, readOnly, readOnly / "navmesh"}) fs::permissions(p, rx);
    // An ordinary user is held back by the permissions and can check right here.
    if (geteuid() != 0) {
        check(readOnly);
    } else {
        // The path of the running test binary, so that the same build is started again.
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        // setpriv gives up root's user, group and extra groups, env passes the folder on, and the
        // filter runs this one test. Error output is merged in so a failure can be shown in full.
        const std::string cmd =
            std::string("setpriv --reuid=65534 --regid=65534 --clear-groups env ") +
            kReadOnlyDirVar + "='" + readOnly.string() + "' '" + self +
            "' --gtest_filter=NavCacheTest.AnUnwritableFolderOnlyCostsTheCache 2>&1";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof(buf), p)) out.append(buf, n);
        // pclose waits for the second process and gives its exit status; 0 means it ended normally
        // without failures.
        EXPECT_EQ(pclose(p), 0) << out;
        // A filter that matches no test also exits with 0, so the output must show that one test
        // really ran and passed.
        EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
    }
    // The folders inside have to be writable again before TearDown can delete them; TearDown
    // itself opens just the top one.
    for (const fs::path& p : {dir, readOnly, readOnly / "navmesh"})
        fs::permissions(p, fs::perms::owner_all);
}

TEST_F(NavCacheTest, ACacheNameThatIsNotAPlainFileNameIsNotUsed) {
    // The names would lead out of the cache folder, into a subfolder or to a hidden file, or are
    // no name at all.
    for (const char* name : {"../escape", "a/b", ".hidden", ""}) {
        nav.cacheName = name;
        EXPECT_FALSE(buildCached(groundWithWall())) << name;
        // The second build must be fresh as well, which shows that the first one stored nothing
        // that could be found again.
        EXPECT_FALSE(buildCached(groundWithWall())) << name;
    }
    // This is where ../escape would end up when followed from the navmesh folder.
    EXPECT_FALSE(fs::exists(dir / "escape.navmesh"));
    // Not even the cache folder is created when the name is refused.
    EXPECT_FALSE(fs::exists(dir / "navmesh"));
}
