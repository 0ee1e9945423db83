// Navigation costs on a battlefield-sized ground: the mesh build and its load from the cache,
// a frame of a large crowd, and a long path query.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/EngineModules.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBuildInput.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/os/Paths.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

// A 300 x 300 m ground with 100 boxes of 2 to 10 m, turned every which way, kept clear of a
// 20 m square in the middle.
eng::NavMeshBuildInput battlefield() {
    NavMeshBuildInput in;
    in.addGround(glm::vec3(0.f), glm::vec2(300.f, 300.f));
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-140.f, 140.f), size(1.f, 5.f), high(1.f, 3.f),
        yaw(0.f, 360.f);
    while (in.obstacles.size() < 100) {
        glm::vec3 c(pos(rng), 0.f, pos(rng));
        if (std::abs(c.x) < 10.f && std::abs(c.z) < 10.f) continue;
        glm::vec3 h(size(rng), high(rng), size(rng));
        c.y = h.y;
        in.addObstacle(c, h, yaw(rng));
    }
    return in;
}

void BM_BuildBattlefieldMesh(benchmark::State& state) {
    World world;
    installStandardModules(world);
    NavigationWorld& nav = NavigationWorld::get();
    const NavMeshBuildInput in = battlefield();
    for (auto _ : state) {
        std::string err;
        if (!nav.buildFrom(in, &err)) state.SkipWithError(err.c_str());
    }
    state.counters["tiles"] = float(nav.lastBuild().tiles);
    state.counters["polygons"] = float(nav.lastBuild().polygons);
}
BENCHMARK(BM_BuildBattlefieldMesh)->Unit(benchmark::kMillisecond);

// The same mesh loaded from the cache in the data folder instead of built.
void BM_LoadBattlefieldMeshFromCache(benchmark::State& state) {
    std::string dir =
        (std::filesystem::temp_directory_path() / "drenmoor-navbench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    setDataDir(dir);
    {
        World world;
        installStandardModules(world);
        NavigationWorld& nav = NavigationWorld::get();
        nav.cacheName = "battlefield";
        const NavMeshBuildInput in = battlefield();
        std::string err;
        if (!nav.buildFrom(in, &err)) state.SkipWithError(err.c_str());
        for (auto _ : state) {
            nav.clear();
            if (!nav.buildFrom(in, &err) || !nav.lastBuild().fromCache)
                state.SkipWithError("the mesh did not come from the cache");
        }
    }
    setDataDir("");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_LoadBattlefieldMeshFromCache)->Unit(benchmark::kMillisecond);

// One frame of n agents walking across the battlefield to random points, new ones on arrival.
void BM_CrowdFrame(benchmark::State& state) {
    World world;
    installStandardModules(world);
    NavigationWorld& nav = NavigationWorld::get();
    std::string err;
    if (!nav.buildFrom(battlefield(), &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-140.f, 140.f);
    auto randomPoint = [&] {
        glm::vec3 p;
        while (!nav.samplePosition(glm::vec3(pos(rng), 0.f, pos(rng)), 2.f, &p)) {
        }
        return p;
    };
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < int(state.range(0)); ++i) {
        GameObject* go = GameObject::Create("walker" + std::to_string(i));
        // Start in groups of ten so they meet and avoid each other.
        glm::vec3 base = randomPoint();
        go->transform()->setPosition(base + glm::vec3(float(i % 10) * 1.2f, 0.f, 0.f));
        NavMeshAgent* a = go->AddComponent<NavMeshAgent>();
        a->speed = 4.f;
        agents.push_back(a);
    }
    for (NavMeshAgent* a : agents) a->SetDestination(randomPoint());
    for (int i = 0; i < 120; ++i) world.frame(1.f / 60.f);  // paths planned, crowd moving
    for (auto _ : state) {
        world.frame(1.f / 60.f);
        state.PauseTiming();
        for (NavMeshAgent* a : agents)
            if (a->remainingDistance() == 0.f) a->SetDestination(randomPoint());
        state.ResumeTiming();
    }
    state.counters["onMesh"] = float(nav.agentsOnMesh());
}
BENCHMARK(BM_CrowdFrame)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_FindPathAcrossTheField(benchmark::State& state) {
    World world;
    installStandardModules(world);
    NavigationWorld& nav = NavigationWorld::get();
    std::string err;
    if (!nav.buildFrom(battlefield(), &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    size_t corners = 0;
    for (auto _ : state) {
        auto path = nav.findPath(glm::vec3(-145.f, 0.f, -145.f), glm::vec3(145.f, 0.f, 145.f));
        corners = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["corners"] = float(corners);
}
BENCHMARK(BM_FindPathAcrossTheField)->Unit(benchmark::kMicrosecond);

}  // namespace
