// The engine's crowd step against Detour's own crowd: the same agents given the same orders
// must end every step in the same place with the same velocity, to the bit, while none of
// them is thrifty; thrifty agents in a packed crowd still reach their goals apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "platform/navigation/Crowd.h"
#include "platform/navigation/NavMeshBuildInput.h"
#include "platform/navigation/NavMeshBuilder.h"

using namespace eng;

namespace {

// Owns the navmesh that the builder hands back in its result and frees it in the destructor, so a
// Mesh must outlive each crowd and query made on it and must not be copied. The flag adds a long
// wall across the middle of the ground.
struct Mesh {
    dtNavMesh* mesh = nullptr;
    explicit Mesh(bool wall) {
        NavMeshBuildInput in;
        in.addGround(glm::vec3(0.f), glm::vec2(40.f, 40.f));
        if (wall) in.addObstacle(glm::vec3(0.f, 1.5f, 0.f), glm::vec3(0.5f, 1.5f, 8.f));
        // A few posts to walk round.
        for (int i = 0; i < 4; ++i)
            in.addObstacle(glm::vec3(-10.f + 6.f * float(i), 1.f, 12.f),
                           glm::vec3(0.6f, 1.f, 0.6f));
        NavMeshBuilder::Result r;
        std::string err;
        // EXPECT and not ASSERT, because ASSERT returns from the enclosing function and cannot be
        // used in a constructor. The tests therefore check the pointer themselves before going on.
        EXPECT_TRUE(NavMeshBuilder::build(in, &r, &err)) << err;
        mesh = r.mesh;
    }
    ~Mesh() { dtFreeNavMesh(mesh); }
};

dtCrowdAgentParams paramsFor(int i, float range) {
    dtCrowdAgentParams p;
    // Zeroes what is not set below, including the query filter type, which leaves agents on filter
    // 0, the one the tests look up targets with.
    std::memset(&p, 0, sizeof(p));
    p.radius = i % 7 == 0 ? 0.3f : 0.45f;
    p.height = 1.9f;
    p.maxAcceleration = 8.f;
    p.maxSpeed = i % 3 == 0 ? 2.5f : 3.5f;
    p.collisionQueryRange = range;
    p.pathOptimizationRange = p.radius * 30.f;
    p.separationWeight = 2.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_SEPARATION;
    if (i % 5 != 0) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    if (i % 11 == 0) p.updateFlags &= ~DT_CROWD_ANTICIPATE_TURNS;
    p.obstacleAvoidanceType = static_cast<unsigned char>(i % 5);
    return p;
}

// Copies the base and changes only the bias and the sampling pattern, so the other weights stay at
// Detour's defaults. The index must be 0 to 4, the length of the tables.
dtObstacleAvoidanceParams avoidance(int i, const dtObstacleAvoidanceParams& base) {
    dtObstacleAvoidanceParams p = base;
    // The game's four qualities, and one with an even number of directions.
    const unsigned char divs[5] = {5, 5, 7, 7, 6}, rings[5] = {2, 2, 2, 3, 2},
                        depth[5] = {1, 2, 3, 3, 2};
    p.velBias = 0.5f;
    p.adaptiveDivs = divs[i];
    p.adaptiveRings = rings[i];
    p.adaptiveDepth = depth[i];
    return p;
}

// Compares bytes, not values: 0 and -0 count as different, and no rounding difference is forgiven.
bool same(const float* a, const float* b, int n) {
    return std::memcmp(a, b, sizeof(float) * size_t(n)) == 0;
}

std::string where(const float* p) {
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) +
           ")";
}

}  // namespace

// Two packed blocks cross each other round a wall, one agent is sent elsewhere midway,
// another stops, one leaves the crowd and a new one joins in its slot.
TEST(CrowdTest, StepsExactlyAsDetoursCrowd) {
    Mesh m(true);
    ASSERT_TRUE(m.mesh);
    dtCrowd* ref = dtAllocCrowd();
    Crowd own;
    const int cap = 96;
    ASSERT_TRUE(ref->init(cap, 0.45f * 3.f, m.mesh));
    ASSERT_TRUE(own.init(cap, 0.45f * 3.f, m.mesh));
    for (int i = 0; i < 5; ++i) {
        // From the second pass on, the base is slot 0 as the first pass left it. That does no
        // harm, since the four fields changed there are overwritten for each slot.
        const dtObstacleAvoidanceParams p = avoidance(i, *ref->getObstacleAvoidanceParams(0));
        ref->setObstacleAvoidanceParams(i, &p);
        own.setObstacleAvoidanceParams(i, &p);
    }
    const dtQueryFilter* filter = ref->getFilter(0);
    const float ext[3] = {2.f, 2.f, 2.f};
    // Both crowds get their targets from this one lookup, so a difference between them cannot come
    // from the order itself. The reference is tested as well as the status, because Detour reports
    // success with reference 0 when no polygon lies within the extents.
    auto target = [&](const float* at, dtPolyRef* r, float* out) {
        const dtNavMeshQuery* q = ref->getNavMeshQuery();
        return dtStatusSucceed(
                   const_cast<dtNavMeshQuery*>(q)->findNearestPoly(at, ext, filter, r, out)) &&
               *r;
    };
    auto order = [&](int i, float x, float z) {
        const float at[3] = {x, 0.f, z};
        float p[3];
        dtPolyRef r = 0;
        // A failure here leaves only the lambda, not the test, but it still marks the test as
        // failed.
        ASSERT_TRUE(target(at, &r, p));
        ref->requestMoveTarget(i, r, p);
        own.requestMoveTarget(i, r, p);
    };
    const int n = 80;
    for (int i = 0; i < n; ++i) {
        // Even indices form the left block and odd ones the right, five to a row and one unit
        // apart. Agent 17 has k = 8, so it starts at x = 13, z = -5 and is sent to x = -11, z =
        // -2.8.
        const bool left = i % 2 == 0;
        const int k = i / 2;
        const float pos[3] = {left ? -14.f + float(k % 5) * 1.0f : 10.f + float(k % 5) * 1.0f, 0.f,
                              -6.f + float(k / 5) * 1.0f};
        const dtCrowdAgentParams p = paramsFor(i, 0.45f * (i % 4 == 0 ? 5.f : 12.f));
        // The returned slot must equal the index, since the orders and comparisons below address
        // agents by it in both crowds.
        ASSERT_EQ(ref->addAgent(pos, &p), i);
        ASSERT_EQ(own.addAgent(pos, &p), i);
        order(i, left ? 12.f + float(k % 5) : -14.f + float(k % 5), -4.f + float(k / 5) * 1.2f);
    }
    const float dt = 1.f / 60.f;
    // Fifteen seconds of simulated time. Orders are given before the update of their step, to both
    // crowds alike.
    for (int step = 0; step < 900; ++step) {
        if (step == 100) order(3, -2.f, 14.f);
        if (step == 150) {
            ref->resetMoveTarget(8);
            own.resetMoveTarget(8);
        }
        if (step == 200) {
            ref->removeAgent(5);
            own.removeAgent(5);
            const float pos[3] = {0.f, 0.f, -15.f};
            const dtCrowdAgentParams p = paramsFor(5, 5.4f);
            // Slots 80 to 95 are free too, so getting 5 back shows that the lowest free slot is
            // taken.
            ASSERT_EQ(ref->addAgent(pos, &p), 5);
            ASSERT_EQ(own.addAgent(pos, &p), 5);
            order(5, 3.f, 15.f);
        }
        if (step == 300) {
            // Narrower search ranges, as a crowded agent gets.
            for (int i = 0; i < n; i += 3) {
                // Only the range changes, because paramsFor gives the same other values for the
                // same index as when the agent was added.
                const dtCrowdAgentParams p = paramsFor(i, 1.6f);
                ref->updateAgentParameters(i, &p);
                own.updateAgentParameters(i, &p);
            }
        }
        ref->update(dt, nullptr);
        own.update(dt);
        for (int i = 0; i < n; ++i) {
            const dtCrowdAgent* a = ref->getAgent(i);
            const dtCrowdAgent* b = own.getAgent(i);
            ASSERT_EQ(a->active, b->active);
            // Neighbour, corner and path counts are compared along with the motion, so a
            // difference in the inner state shows up before it has moved an agent. Stopping at the
            // first mismatch names the step where the two crowds part.
            const bool match = same(a->npos, b->npos, 3) && same(a->vel, b->vel, 3) &&
                               same(a->dvel, b->dvel, 3) && a->nneis == b->nneis &&
                               a->ncorners == b->ncorners && a->targetState == b->targetState &&
                               a->corridor.getPathCount() == b->corridor.getPathCount();
            ASSERT_TRUE(match) << "agent " << i << " at step " << step << ": Detour "
                               << where(a->npos) << " state " << int(a->targetState) << " neis "
                               << a->nneis << " corners " << a->ncorners << ", ours "
                               << where(b->npos) << " state " << int(b->targetState) << " neis "
                               << b->nneis << " corners " << b->ncorners;
        }
    }
    // Must come before the Mesh destructor runs, as the crowd still refers to the navmesh.
    dtFreeCrowd(ref);
}

// Two packed blocks cross head on, once as Detour's crowd steps and once with every agent
// thrifty: the thrifty crowd reaches every spot too, and its agents overlap (by half a radius
// or more) no more often than the exact crowd's do, give or take a little.
TEST(CrowdTest, ThriftyAgentsInAPackedCrowdStillArriveApart) {
    Mesh m(false);
    ASSERT_TRUE(m.mesh);
    dtNavMeshQuery* q = dtAllocNavMeshQuery();
    ASSERT_TRUE(dtStatusSucceed(q->init(m.mesh, 2048)));
    struct Outcome {
        int late = 0;
        long overlaps = 0;  // agent pairs closer than one radius, summed over the steps
    };
    // Builds a fresh crowd for each call, so the two runs differ in nothing but the thrifty flag.
    // It returns a value, which is why its checks are EXPECT: ASSERT needs a void function.
    auto run = [&](bool thrifty) {
        Outcome out;
        Crowd crowd;
        EXPECT_TRUE(crowd.init(64, 0.45f * 3.f, m.mesh));
        const float ext[3] = {2.f, 2.f, 2.f};
        std::vector<int> idx;
        std::vector<float> goals;
        for (int i = 0; i < 60; ++i) {
            const bool left = i % 2 == 0;
            const int k = i / 2;
            const float pos[3] = {left ? -14.f + float(k % 5) : 10.f + float(k % 5), 0.f,
                                  -7.f + float(k / 5)};
            // Goals stand 2.2 apart, well over the 0.9 at which two agents touch, so all can
            // arrive without pushing. Agent 14 has k = 7 and goes from (-12, -6) to (10.4, -5.8).
            const float at[3] = {left ? 6.f + 2.2f * float(k % 5) : -16.f + 2.2f * float(k % 5),
                                 0.f, -8.f + 2.2f * float(k / 5)};
            // Every agent takes the values of index 1: radius 0.45, speed 3.5 and avoidance type
            // 1.
            dtCrowdAgentParams p = paramsFor(1, 0.45f * 12.f);
            p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
            idx.push_back(crowd.addAgent(pos, &p));
            dtPolyRef r = 0;
            float goal[3];
            EXPECT_TRUE(dtStatusSucceed(q->findNearestPoly(at, ext, crowd.getFilter(0), &r, goal)));
            EXPECT_TRUE(crowd.requestMoveTarget(idx.back(), r, goal));
            // Three floats per agent in the order of idx, read back below as goals[i * 3].
            goals.insert(goals.end(), goal, goal + 3);
            crowd.setThrifty(idx.back(), thrifty);
        }
        // Thirty simulated seconds, with all 1770 pairs measured after each update. A pair that
        // stays too close for 60 steps therefore adds 60, not 1.
        for (int step = 0; step < 60 * 30; ++step) {
            crowd.update(1.f / 60.f);
            for (size_t i = 0; i < idx.size(); ++i)
                for (size_t j = i + 1; j < idx.size(); ++j)
                    if (dtVdist2D(crowd.getAgent(idx[i])->npos, crowd.getAgent(idx[j])->npos) <
                        0.45f)
                        ++out.overlaps;
        }
        for (size_t i = 0; i < idx.size(); ++i)
            if (dtVdist2D(crowd.getAgent(idx[i])->npos, &goals[i * 3]) > 1.f) ++out.late;
        return out;
    };
    const Outcome exact = run(false), thrifty = run(true);
    EXPECT_EQ(exact.late, 0);
    EXPECT_EQ(thrifty.late, 0) << "thrifty agents short of their spots";
    // A quarter more plus 20: an exact count of 100 allows 145. The fixed part keeps the limit
    // usable when the exact crowd hardly overlaps at all.
    EXPECT_LE(thrifty.overlaps, exact.overlaps + exact.overlaps / 4 + 20);
    dtFreeNavMeshQuery(q);
}
