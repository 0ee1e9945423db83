#include "platform/navigation/NavigationWorld.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "platform/navigation/Crowd.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "platform/scene/GameObject.h"

namespace eng {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
// An agent this close (along its path) to the end of its path has arrived.
constexpr float kArriveTolerance = 0.1f;
// A transform this far from where the agent last put it has been moved by someone else.
constexpr float kMovedTolerance = 1e-3f;
// The longest frame step the crowd takes in one go; longer frames are split.
constexpr float kMaxCrowdStep = 0.05f;
constexpr int kQueryNodes = 16384;
constexpr int kMaxPathPolys = 2048;
constexpr int kMaxCorners = 1024;
constexpr int kFirstCrowdCapacity = 64;
// The crowd sorts its agents into a grid for the neighbour search, with cells three times the
// radius it is given. Cells of three agent radii make a search (twelve radii each way) walk
// some eighty cells and meet each agent in up to four of them, which in a dense crowd costs
// as much as the steering; cells of nine radii keep a search to nine to sixteen. The agents
// found are the same while fewer than 32 stand in the searched cells (the crowd stops
// collecting there). The crowd also widens the box in which a joining agent finds its
// polygon by the same factor; agents join at a point already on the mesh, so they land on
// the polygon under them either way.
constexpr float kCrowdGridRadiusScale = 3.f;
// An agent looks for neighbours within this many radii of it.
constexpr float kQueryRangeRadii = 12.f;
// In a crowd every agent finds its full six neighbours, and weighing its velocity samples
// against all of them and the walls, and searching the grid for them, grows faster than the
// crowd does. An agent that has at least kCrowdKeep neighbours in range narrows its range to
// just past the kCrowdKeep-th nearest of them (those it still steers round; collisions keep
// it clear of the rest) and samples fewer velocities; when it finds fewer it widens the range
// again by kCrowdWiden a frame, up to the full range.
constexpr int kCrowdKeep = 4;
constexpr float kCrowdWiden = 1.5f;
constexpr float kCrowdMinRangeRadii = 3.f;

const float* ptr(const glm::vec3& v) {
    return &v.x;
}
glm::vec3 vec(const float* p) {
    return glm::vec3(p[0], p[1], p[2]);
}

float polylineLength(const glm::vec3& from, const float* corners, int n) {
    float d = 0.f;
    glm::vec3 prev = from;
    for (int i = 0; i < n; ++i) {
        glm::vec3 c = vec(&corners[i * 3]);
        d += glm::distance(prev, c);
        prev = c;
    }
    return d;
}

}  // namespace

struct NavigationWorld::Impl {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    std::unique_ptr<Crowd> crowd;
    int capacity = 0;
    float maxAgentRadius = 0.5f;
    dtQueryFilter filter;
    std::vector<NavMeshAgent*> agents;  // registered, in order of registration
    std::vector<NavMeshAgent*> slots;   // crowd slot -> agent
    std::vector<float> corners = std::vector<float>(size_t(kMaxCorners) * 3);  // scratch

    ~Impl() { freeAll(); }

    void freeCrowd() {
        crowd.reset();
        capacity = 0;
        slots.clear();
    }
    void freeAll() {
        freeCrowd();
        dtFreeNavMeshQuery(query);
        query = nullptr;
        dtFreeNavMesh(mesh);
        mesh = nullptr;
    }

    // The nearest mesh point within `extent` metres of p.
    bool nearest(const glm::vec3& p, float extent, dtPolyRef* ref, glm::vec3* out) const {
        if (!query || !(extent > 0.f) || !std::isfinite(p.x + p.y + p.z)) return false;
        const float he[3] = {extent, extent, extent};
        dtPolyRef r = 0;
        float n[3];
        if (dtStatusFailed(query->findNearestPoly(ptr(p), he, &filter, &r, n)) || !r) return false;
        if (glm::distance(vec(n), p) > extent + 1e-4f) return false;
        *ref = r;
        *out = vec(n);
        return true;
    }
    // The nearest point, looking close first and then out to `extent`.
    bool nearestStaged(const glm::vec3& p, float extent, dtPolyRef* ref, glm::vec3* out) const {
        return nearest(p, std::min(2.f, extent), ref, out) || nearest(p, extent, ref, out);
    }

    bool makeCrowd(int cap) {
        freeCrowd();
        crowd = std::make_unique<Crowd>();
        if (!crowd->init(cap, maxAgentRadius * kCrowdGridRadiusScale, mesh)) {
            freeCrowd();
            return false;
        }
        // Four avoidance qualities, from few velocity samples to many.
        dtObstacleAvoidanceParams p;
        std::memcpy(&p, crowd->getObstacleAvoidanceParams(0), sizeof(p));
        const unsigned char divs[4] = {5, 5, 7, 7}, rings[4] = {2, 2, 2, 3},
                            depth[4] = {1, 2, 3, 3};
        for (int i = 0; i < 4; ++i) {
            p.velBias = 0.5f;
            p.adaptiveDivs = divs[i];
            p.adaptiveRings = rings[i];
            p.adaptiveDepth = depth[i];
            crowd->setObstacleAvoidanceParams(i, &p);
        }
        capacity = cap;
        slots.assign(size_t(cap), nullptr);
        return true;
    }
};

// ---------------------------------------------------------------- service

NavigationWorld::NavigationWorld() : impl_(std::make_unique<Impl>()) {
    impl_->filter.setIncludeFlags(1);
    impl_->filter.setExcludeFlags(0);
}

NavigationWorld::~NavigationWorld() {
    for (NavMeshAgent* a : impl_->agents) {
        a->world_ = nullptr;
        a->crowdIndex_ = -1;
    }
}

NavigationWorld& NavigationWorld::get() {
    return World::current().requireModule<NavigationWorld>("navigation");
}

NavigationWorld* NavigationWorld::find() {
    return World::exists() ? World::current().module<NavigationWorld>() : nullptr;
}

bool NavigationWorld::isBuilt() const {
    return impl_->mesh != nullptr;
}

int NavigationWorld::agentCount() const {
    return int(impl_->agents.size());
}

int NavigationWorld::agentsOnMesh() const {
    return int(std::count_if(impl_->agents.begin(), impl_->agents.end(),
                             [](const NavMeshAgent* a) { return a->crowdIndex_ >= 0; }));
}

bool NavigationWorld::build(std::string* error) {
    NavMeshBuildInput input;
    input.settings = settings;
    for (NavMeshSource* s : World::current().findObjectsOfType<NavMeshSource>()) {
        if (s->kind == NavMeshSource::Kind::Obstacle &&
            !(s->size.x > 0.f && s->size.y > 0.f && s->size.z > 0.f)) {
            Log::warn("navigation obstacle on \"" + s->gameObject()->name +
                      "\" has no volume and is left out of the build");
            continue;
        }
        s->appendTo(input);
    }
    if (input.indices.empty()) {
        if (error)
            *error =
                "no walkable ground in the scene: give the ground a NavMeshSource of kind "
                "Walkable before building the navigation mesh";
        return false;
    }
    return buildFrom(input, error);
}

bool NavigationWorld::buildFrom(const NavMeshBuildInput& input, std::string* error) {
    return install(input, error);
}

namespace {

bool goodCacheName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

// Loads the mesh from the named cache when it holds this input's mesh, else builds it (and
// keeps it in the cache when one is named).
bool makeMesh(const std::string& cacheName, const NavMeshBuildInput& input,
              NavMeshBuilder::Result* r, bool* fromCache, std::string* error) {
    *fromCache = false;
    if (cacheName.empty()) return NavMeshBuilder::build(input, r, error);
    if (!goodCacheName(cacheName)) {
        Log::warn("navigation mesh cache name \"" + cacheName +
                  "\" is not a plain file name; not cached");
        return NavMeshBuilder::build(input, r, error);
    }
    const std::string dir = dataDir() + "/navmesh";
    const std::string path = dir + "/" + cacheName + ".navmesh";
    const uint64_t key = NavMeshCache::keyOf(input);
    std::string why;
    switch (NavMeshCache::load(path, key, r, &why)) {
        case NavMeshCache::Load::Loaded:
            *fromCache = true;
            return true;
        case NavMeshCache::Load::Damaged:
            Log::warn("navigation mesh cache " + path + ": " + why + "; building the mesh again");
            break;
        case NavMeshCache::Load::Missing:
        case NavMeshCache::Load::Stale:
            Log::info("navigation mesh cache " + path + ": " + why + "; building the mesh");
            break;
    }
    if (!NavMeshBuilder::build(input, r, error)) return false;
    if (!ensureDir(dir, &why) || !NavMeshCache::save(path, key, *r, &why))
        Log::warn("navigation mesh not cached: " + why);
    return true;
}

}  // namespace

bool NavigationWorld::install(const NavMeshBuildInput& input, std::string* error) {
    const auto start = std::chrono::steady_clock::now();
    NavMeshBuilder::Result r;
    bool fromCache = false;
    if (!makeMesh(cacheName, input, &r, &fromCache, error)) return false;
    dtNavMeshQuery* query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(r.mesh, kQueryNodes))) {
        dtFreeNavMeshQuery(query);
        dtFreeNavMesh(r.mesh);
        if (error) *error = "could not set up navigation queries";
        return false;
    }
    // Every agent leaves the old mesh and joins the new one where it stands.
    for (NavMeshAgent* a : impl_->agents) {
        a->crowdIndex_ = -1;
        a->joinWanted_ = true;
    }
    impl_->freeAll();
    impl_->mesh = r.mesh;
    impl_->query = query;
    impl_->maxAgentRadius = std::max(0.1f, input.settings.agentRadius);
    stats_.tiles = r.tiles;
    stats_.polygons = r.polygons;
    stats_.boundsMin = r.boundsMin;
    stats_.boundsMax = r.boundsMax;
    stats_.fromCache = fromCache;
    stats_.milliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
    Log::info(std::string(fromCache ? "navigation mesh loaded: " : "navigation mesh built: ") +
              std::to_string(r.tiles) + " tiles, " + std::to_string(r.polygons) + " polygons in " +
              std::to_string(int(stats_.milliseconds)) + " ms");
    for (NavMeshAgent* a : impl_->agents) tryJoin(a, true);
    return true;
}

void NavigationWorld::clear() {
    for (NavMeshAgent* a : impl_->agents) {
        a->crowdIndex_ = -1;
        a->joinWanted_ = true;
        a->hasDestination_ = a->pathKnown_ = a->arrived_ = a->failed_ = false;
        a->velocity_ = glm::vec3(0.f);
        resetApproach(a);
    }
    impl_->freeAll();
    stats_ = BuildStats{};
}

void NavigationWorld::sceneUnloading() {
    clear();
    autoBuildTried_ = false;
}

void NavigationWorld::sceneLoaded() {
    autoBuildTried_ = false;
}

bool NavigationWorld::ensureBuilt() {
    if (impl_->mesh) return true;
    if (!autoBuild || autoBuildTried_) return false;
    autoBuildTried_ = true;
    if (!World::current().findObjectOfType<NavMeshSource>()) return false;
    std::string err;
    if (!build(&err)) Log::warn("navigation mesh not built: " + err);
    return impl_->mesh != nullptr;
}

// ---------------------------------------------------------------- queries

bool NavigationWorld::samplePosition(const glm::vec3& point, float maxDistance,
                                     glm::vec3* out) const {
    dtPolyRef ref = 0;
    glm::vec3 p;
    if (!impl_->nearest(point, maxDistance, &ref, &p)) return false;
    if (out) *out = p;
    return true;
}

std::vector<glm::vec3> NavigationWorld::findPath(const glm::vec3& from, const glm::vec3& to,
                                                 bool* complete) const {
    if (complete) *complete = false;
    std::vector<glm::vec3> out;
    dtPolyRef sref = 0, eref = 0;
    glm::vec3 spos, epos;
    if (!impl_->nearestStaged(from, agentSnapDistance, &sref, &spos) ||
        !impl_->nearestStaged(to, destinationSearchDistance, &eref, &epos))
        return out;
    std::vector<dtPolyRef> path(kMaxPathPolys);
    int n = 0;
    dtStatus st = impl_->query->findPath(sref, eref, ptr(spos), ptr(epos), &impl_->filter,
                                         path.data(), &n, kMaxPathPolys);
    if (dtStatusFailed(st) || n == 0) return out;
    const bool reaches = path[size_t(n - 1)] == eref;
    glm::vec3 end = epos;
    if (!reaches) {
        float c[3];
        if (dtStatusSucceed(
                impl_->query->closestPointOnPoly(path[size_t(n - 1)], ptr(epos), c, nullptr)))
            end = vec(c);
    }
    std::vector<float> corners(size_t(kMaxCorners) * 3);
    int nc = 0;
    if (dtStatusFailed(impl_->query->findStraightPath(ptr(spos), ptr(end), path.data(), n,
                                                      corners.data(), nullptr, nullptr, &nc,
                                                      kMaxCorners)))
        return out;
    out.reserve(size_t(nc));
    for (int i = 0; i < nc; ++i) out.push_back(vec(&corners[size_t(i) * 3]));
    if (complete) *complete = reaches && !dtStatusDetail(st, DT_PARTIAL_RESULT);
    return out;
}

bool NavigationWorld::raycast(const glm::vec3& from, const glm::vec3& to, glm::vec3* hit) const {
    dtPolyRef sref = 0;
    glm::vec3 spos;
    if (!impl_->nearest(from, agentSnapDistance, &sref, &spos)) {
        if (hit) *hit = from;
        return true;
    }
    float t = 0.f, normal[3];
    dtPolyRef polys[kMaxPathPolys];
    int np = 0;
    dtStatus st = impl_->query->raycast(sref, ptr(spos), ptr(to), &impl_->filter, &t, normal, polys,
                                        &np, kMaxPathPolys);
    if (dtStatusFailed(st)) {
        if (hit) *hit = spos;
        return true;
    }
    if (t >= 1.f) {
        if (hit) *hit = to;
        return false;
    }
    glm::vec3 p = spos + (to - spos) * t;
    float h = 0.f;
    if (np > 0 && dtStatusSucceed(impl_->query->getPolyHeight(polys[np - 1], ptr(p), &h))) p.y = h;
    if (hit) *hit = p;
    return true;
}

// ---------------------------------------------------------------- agents

void NavigationWorld::addAgent(NavMeshAgent* a) {
    if (a->world_ == this) return;
    impl_->agents.push_back(a);
    a->world_ = this;
    a->crowdIndex_ = -1;
    a->joinWanted_ = true;
    a->offMeshLogged_ = false;
    a->written_ = false;
    a->velocity_ = glm::vec3(0.f);
    // Joining now lets a SetDestination right after enabling work; a missing mesh is built on
    // the first update or destination, once the scene is complete.
    if (impl_->mesh) tryJoin(a, true);
}

void NavigationWorld::removeAgent(NavMeshAgent* a) {
    if (a->world_ != this) return;
    leaveCrowd(a);
    std::erase(impl_->agents, a);
    a->world_ = nullptr;
    a->hasDestination_ = a->pathKnown_ = a->arrived_ = a->failed_ = false;
    a->velocity_ = glm::vec3(0.f);
    resetApproach(a);
}

void NavigationWorld::leaveCrowd(NavMeshAgent* a) {
    if (a->crowdIndex_ >= 0 && impl_->crowd) {
        impl_->crowd->removeAgent(a->crowdIndex_);
        impl_->slots[size_t(a->crowdIndex_)] = nullptr;
    }
    a->crowdIndex_ = -1;
}

namespace {

// Crowd parameters from an agent's settings, at a speed, with or without steering round
// walls and others.
// A crowded agent (range > 0 narrows its neighbour search) samples fewer velocities.
dtCrowdAgentParams paramsOf(const NavMeshAgent* a, float speed, bool steer, float range,
                            bool crowded) {
    dtCrowdAgentParams p;
    std::memset(&p, 0, sizeof(p));
    p.radius = std::max(0.05f, a->radius);
    p.height = std::max(0.1f, a->height);
    p.maxAcceleration = std::max(0.f, a->acceleration);
    p.maxSpeed = speed;
    p.collisionQueryRange = range > 0.f ? range : p.radius * kQueryRangeRadii;
    p.pathOptimizationRange = p.radius * 30.f;
    p.separationWeight = 2.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_SEPARATION;
    // Steering round walls keeps an agent a radius short of a destination on the mesh's
    // edge, so the last metre is walked straight (collisions still keep agents apart).
    if (steer) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    const int quality = int(a->avoidance) - (crowded ? 2 : 0);
    p.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(quality, 0, 3));
    p.queryFilterType = 0;
    return p;
}

}  // namespace

void NavigationWorld::resetApproach(NavMeshAgent* a) {
    a->speedCap_ = kInfinity;
    a->finalApproach_ = false;
    a->stuckTime_ = 0.f;
    a->arrivedLeft_ = 0.f;
}

bool NavigationWorld::steers(const NavMeshAgent* a) {
    // An agent with no other agent and no wall in range has nothing to steer round: its
    // velocity samples would all be weighed against nothing, so it takes the one it wants.
    return !a->finalApproach_ && !a->alone_;
}

float NavigationWorld::effectiveSpeed(const NavMeshAgent* a) {
    return a->stopped_ ? 0.f : std::max(0.f, std::min(a->speed, a->speedCap_));
}

void NavigationWorld::pushParams(NavMeshAgent* a, bool force) {
    // A crowded agent also looks for its next corners and short cuts less often.
    if (a->crowdIndex_ >= 0 && impl_->crowd) impl_->crowd->setThrifty(a->crowdIndex_, a->crowded_);
    const float sp = effectiveSpeed(a);
    if (!force && sp == a->sentSpeed_ && a->acceleration == a->sentAccel_ &&
        a->radius == a->sentRadius_ && a->height == a->sentHeight_ &&
        int(a->avoidance) == a->sentAvoidance_ && a->finalApproach_ == a->sentFinal_ &&
        a->crowdRange_ == a->sentCrowdRange_ && a->crowded_ == a->sentCrowded_ &&
        a->alone_ == a->sentAlone_)
        return;
    a->sentAlone_ = a->alone_;
    a->sentCrowdRange_ = a->crowdRange_;
    a->sentCrowded_ = a->crowded_;
    a->sentSpeed_ = sp;
    a->sentAccel_ = a->acceleration;
    a->sentRadius_ = a->radius;
    a->sentHeight_ = a->height;
    a->sentAvoidance_ = int(a->avoidance);
    a->sentFinal_ = a->finalApproach_;
    if (a->crowdIndex_ < 0 || !impl_->crowd) return;
    dtCrowdAgentParams p = paramsOf(a, effectiveSpeed(a), steers(a), a->crowdRange_, a->crowded_);
    impl_->crowd->updateAgentParameters(a->crowdIndex_, &p);
}

bool NavigationWorld::tryJoin(NavMeshAgent* a, bool quiet) {
    if (a->crowdIndex_ >= 0) return true;
    if (!impl_->mesh) return false;
    const glm::vec3 at = a->transform()->position() - glm::vec3(0.f, a->baseOffset, 0.f);
    dtPolyRef ref = 0;
    glm::vec3 onMesh;
    if (!impl_->nearest(at, agentSnapDistance, &ref, &onMesh)) {
        // A quiet try leaves the verdict to the next update: the object may still be placed.
        if (quiet) return false;
        a->joinWanted_ = false;
        a->failedJoinAt_ = a->transform()->position();
        if (!a->offMeshLogged_) {
            a->offMeshLogged_ = true;
            Log::warn("navigation agent on \"" + a->gameObject()->name + "\" at (" +
                      std::to_string(at.x) + ", " + std::to_string(at.y) + ", " +
                      std::to_string(at.z) + ") is not on the navigation mesh (nothing within " +
                      std::to_string(agentSnapDistance) + " m); it stays put");
        }
        return false;
    }
    a->crowdRange_ = 0.f;
    a->crowded_ = false;
    a->alone_ = false;
    dtCrowdAgentParams p = paramsOf(a, effectiveSpeed(a), steers(a), 0.f, false);
    int idx = -1;
    if (impl_->crowd) idx = impl_->crowd->addAgent(ptr(onMesh), &p);
    if (idx < 0) {
        // No crowd yet or a full one: make a larger crowd and put every member back.
        std::vector<NavMeshAgent*> members;
        for (NavMeshAgent* m : impl_->slots)
            if (m) members.push_back(m);
        const int cap = std::max(kFirstCrowdCapacity, impl_->capacity * 2);
        if (!impl_->makeCrowd(cap)) {
            for (NavMeshAgent* m : members) {
                m->crowdIndex_ = -1;
                m->joinWanted_ = true;
            }
            Log::error("navigation: could not make a crowd of " + std::to_string(cap) + " agents");
            return false;
        }
        for (NavMeshAgent* m : members) {
            dtCrowdAgentParams mp =
                paramsOf(m, effectiveSpeed(m), steers(m), m->crowdRange_, m->crowded_);
            m->crowdIndex_ = impl_->crowd->addAgent(ptr(m->position_), &mp);
            if (m->crowdIndex_ < 0) {
                m->joinWanted_ = true;
                continue;
            }
            impl_->slots[size_t(m->crowdIndex_)] = m;
            if (m->hasDestination_ && !m->arrived_) requestTarget(m);
        }
        idx = impl_->crowd->addAgent(ptr(onMesh), &p);
        if (idx < 0) return false;
    }
    impl_->slots[size_t(idx)] = a;
    a->crowdIndex_ = idx;
    a->joinWanted_ = false;
    a->offMeshLogged_ = false;
    a->position_ = onMesh;
    a->velocity_ = glm::vec3(0.f);
    a->remainingFrame_ = ~uint64_t(0);
    pushParams(a, true);
    if (a->updatePosition) {
        a->lastWritten_ = onMesh + glm::vec3(0.f, a->baseOffset, 0.f);
        a->transform()->setPosition(a->lastWritten_);
        a->written_ = true;
    }
    if (a->hasDestination_) requestTarget(a);
    return true;
}

void NavigationWorld::requestTarget(NavMeshAgent* a) {
    dtPolyRef ref = 0;
    glm::vec3 p;
    a->pathKnown_ = a->arrived_ = a->failed_ = a->partial_ = false;
    resetApproach(a);
    pushParams(a, false);
    a->remainingFrame_ = ~uint64_t(0);
    if (a->crowdIndex_ < 0 ||
        !impl_->nearestStaged(a->requested_, destinationSearchDistance, &ref, &p)) {
        a->hasDestination_ = false;
        return;
    }
    a->destination_ = p;
    impl_->crowd->requestMoveTarget(a->crowdIndex_, ref, ptr(p));
}

bool NavigationWorld::agentSetDestination(NavMeshAgent* a, const glm::vec3& target) {
    ensureBuilt();
    if (a->crowdIndex_ < 0) {
        if (!a->joinWanted_ &&
            glm::distance(a->transform()->position(), a->failedJoinAt_) > kMovedTolerance)
            a->joinWanted_ = true;
        if (!a->joinWanted_ || !tryJoin(a, false)) return false;
    }
    if (a->hasDestination_ && !a->failed_ && glm::distance(target, a->requested_) < 1e-3f)
        return true;  // the same point again: keep the path (game code sets it every step)
    dtPolyRef ref = 0;
    glm::vec3 p;
    if (!impl_->nearestStaged(target, destinationSearchDistance, &ref, &p)) return false;
    a->requested_ = target;
    a->destination_ = p;
    a->hasDestination_ = true;
    a->pathKnown_ = a->arrived_ = a->failed_ = a->partial_ = false;
    a->remainingFrame_ = ~uint64_t(0);
    resetApproach(a);
    pushParams(a, false);
    impl_->crowd->requestMoveTarget(a->crowdIndex_, ref, ptr(p));
    return true;
}

void NavigationWorld::agentResetPath(NavMeshAgent* a) {
    if (a->crowdIndex_ >= 0) impl_->crowd->resetMoveTarget(a->crowdIndex_);
    a->hasDestination_ = a->pathKnown_ = a->arrived_ = a->failed_ = a->partial_ = false;
    a->remainingFrame_ = ~uint64_t(0);
    resetApproach(a);
    pushParams(a, false);
}

bool NavigationWorld::agentWarp(NavMeshAgent* a, const glm::vec3& pos) {
    ensureBuilt();
    dtPolyRef ref = 0;
    glm::vec3 onMesh;
    if (!impl_->nearest(pos, agentSnapDistance, &ref, &onMesh)) return false;
    leaveCrowd(a);
    a->transform()->setPosition(onMesh + glm::vec3(0.f, a->baseOffset, 0.f));
    a->joinWanted_ = true;
    return tryJoin(a, false);
}

void NavigationWorld::agentSetStopped(NavMeshAgent* a) {
    pushParams(a, false);
}

float NavigationWorld::agentRemainingDistance(const NavMeshAgent* a) const {
    if (!a->hasDestination_ || !a->pathKnown_ || a->failed_ || a->crowdIndex_ < 0) return kInfinity;
    if (a->arrived_) return a->arrivedLeft_;
    const uint64_t frame = World::current().time().frameCount;
    if (a->remainingFrame_ == frame) return a->remainingCache_;
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a->crowdIndex_);
    float d = kInfinity;
    if (ag && ag->active) {
        const dtPathCorridor& c = ag->corridor;
        float* corners = impl_->corners.data();
        int nc = 0;
        if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END) &&
            dtVequal(ag->npos, ptr(a->position_)))
            // The crowd's next corners from where the agent stands already reach the end.
            d = polylineLength(a->position_, ag->cornerVerts, ag->ncorners);
        else if (c.getPathCount() > 0 && dtStatusSucceed(impl_->query->findStraightPath(
                                             ag->npos, c.getTarget(), c.getPath(), c.getPathCount(),
                                             corners, nullptr, nullptr, &nc, kMaxCorners)))
            d = polylineLength(a->position_, corners, nc);
    }
    if (d <= kArriveTolerance) d = 0.f;
    a->remainingCache_ = d;
    a->remainingFrame_ = frame;
    return d;
}

// ---------------------------------------------------------------- frame

void NavigationWorld::lateFrame() {
    if (!impl_->mesh) {
        if (impl_->agents.empty() || !ensureBuilt()) return;
    }
    for (NavMeshAgent* a : impl_->agents) {
        const glm::vec3 here = a->transform()->position();
        if (a->crowdIndex_ < 0) {
            if (!a->joinWanted_ && glm::distance(here, a->failedJoinAt_) > kMovedTolerance)
                a->joinWanted_ = true;
            if (a->joinWanted_) tryJoin(a, false);
            continue;
        }
        // Someone else moved the transform: the agent follows it.
        if (a->updatePosition && a->written_ &&
            glm::distance(here, a->lastWritten_) > kMovedTolerance) {
            if (!agentWarp(a, here - glm::vec3(0.f, a->baseOffset, 0.f))) {
                leaveCrowd(a);  // moved off the mesh: say so once and wait to be moved back
                a->velocity_ = glm::vec3(0.f);
                tryJoin(a, false);
            }
            continue;
        }
        pushParams(a, false);
    }
    const float dt = World::current().time().deltaTime;
    if (dt <= 0.f || !impl_->crowd) return;
    stepCrowd(dt);
    for (NavMeshAgent* a : impl_->agents)
        if (a->crowdIndex_ >= 0) readBack(a, dt);
}

void NavigationWorld::stepCrowd(float dt) {
    const int steps = std::min(8, int(std::ceil(dt / kMaxCrowdStep)));
    for (int i = 0; i < steps; ++i) impl_->crowd->update(dt / float(steps));
}

void NavigationWorld::readBack(NavMeshAgent* a, float dt) {
    const dtCrowdAgent* ag = impl_->crowd->getAgent(a->crowdIndex_);
    if (!ag || !ag->active) return;
    a->position_ = vec(ag->npos);
    a->velocity_ = vec(ag->vel);
    a->remainingFrame_ = ~uint64_t(0);
    {
        // Neighbours are sorted nearest first, by squared distance.
        const float rad = std::max(0.05f, a->radius), full = rad * kQueryRangeRadii;
        const float cur = a->crowdRange_ > 0.f ? a->crowdRange_ : full;
        const float want = ag->nneis >= kCrowdKeep ? std::sqrt(ag->neis[kCrowdKeep - 1].dist) + rad
                                                   : cur * kCrowdWiden;
        const float range = std::max(want, rad * kCrowdMinRangeRadii);
        a->crowdRange_ = range < full ? range : 0.f;
        a->crowded_ = a->crowdRange_ > 0.f;
        a->alone_ = ag->nneis == 0 && ag->boundary.getSegmentCount() == 0;
    }

    if (a->hasDestination_ && !a->arrived_) {
        if (ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
            a->pathKnown_ = true;
            a->failed_ = true;
        } else if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
            a->pathKnown_ = true;
            a->partial_ = ag->corridor.getLastPoly() != ag->targetRef;
            a->pathEnd_ = vec(ag->corridor.getTarget());
            // The end of the path is among the next corners: brake in time for it, walk the
            // last metre straight, and stop there (or where it cannot get any closer).
            float left = kInfinity;
            if (ag->ncorners == 0)
                left = glm::distance(a->position_, a->pathEnd_);
            else if (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)
                left = polylineLength(a->position_, ag->cornerVerts, ag->ncorners);
            const float stop = std::max(a->stoppingDistance, 0.f);
            const float rad = std::max(0.05f, a->radius);
            if (left < rad && glm::length(a->velocity_) < 0.05f)
                a->stuckTime_ += dt;
            else
                a->stuckTime_ = 0.f;
            if (left <= std::max(stop, kArriveTolerance) || a->stuckTime_ > 0.25f) {
                resetApproach(a);
                a->arrived_ = true;
                a->arrivedLeft_ = stop > kArriveTolerance && left > kArriveTolerance ? left : 0.f;
                impl_->crowd->resetMoveTarget(a->crowdIndex_);
            } else if (std::isfinite(left)) {
                const float brake =
                    std::sqrt(2.f * std::max(0.f, a->acceleration) * std::max(0.f, left - stop));
                a->speedCap_ = std::max(0.3f, brake);
                a->finalApproach_ = left - stop < 2.f * rad;
            } else {
                a->speedCap_ = kInfinity;
                a->finalApproach_ = false;
            }
            pushParams(a, false);
        }
    }

    Transform* t = a->transform();
    if (a->updatePosition) {
        a->lastWritten_ = a->position_ + glm::vec3(0.f, a->baseOffset, 0.f);
        // An agent standing still leaves its transform alone, so that the object (and every
        // part of it) does not count as moved.
        if (t->parent() || t->localPosition() != a->lastWritten_) t->setPosition(a->lastWritten_);
        a->written_ = true;
    }
    if (a->updateRotation) {
        const glm::vec3 flat(a->velocity_.x, 0.f, a->velocity_.z);
        const float sp = glm::length(flat);
        if (sp > 0.1f) {
            glm::quat target = Transform::lookRotation(flat / sp);
            const glm::quat cur = t->rotation();
            float d = glm::dot(cur, target);
            if (d < 0.f) {
                target = -target;
                d = -d;
            }
            const float angle = glm::degrees(2.f * std::acos(std::min(1.f, d)));
            const float step = std::max(0.f, a->angularSpeed) * dt;
            if (angle <= step || angle < 1e-3f)
                t->setRotation(target);
            else if (step > 0.f)
                t->setRotation(glm::normalize(glm::slerp(cur, target, step / angle)));
        }
    }
}

}  // namespace eng
