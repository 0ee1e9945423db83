// Battle cost: loading the battle scene (with its navigation mesh), and one frame with many
// enemies alive and 200 projectiles in flight.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "BattleBenchKit.h"
#include "app/GameSession.h"
#include "battle/EnemyMeta.h"
#include "battle/GameSceneController.h"
#include "battle/LevelOrganiser.h"
#include "core/GameController.h"
#include "platform/animation/AnimatorCulling.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Random.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"

using namespace eng;
using namespace bench_kit;

namespace {

std::unique_ptr<dm::GameSession> startBattle(int mission, int level) {
    Log::setQuiet(true);
    Prefs::use(makeMemoryPrefsStore());
    Prefs::SetInt("tutorialCompleted", 1);  // no tutorial card stops the clock
    dm::SessionOptions o;
    o.scene = "Drenmoor";
    o.mission = mission;
    o.level = level;
    o.seed = 11;
    auto s = std::make_unique<dm::GameSession>(o);
    s->start(nullptr);
    for (int i = 0; i < 150; ++i) s->world().frame(1.f / 60.f);  // set-up sequence done
    // Every sound made now: a clip made on its first play is a one-off cost, not a frame's.
    ClipLibrary::makeAll();
    return s;
}

void runFrames(benchmark::State& st, dm::GameSession& s) {
    Rng rng(9);
    const AnimatorCulling* culling = AnimatorCulling::find();
    size_t unposed = 0;
    for (auto _ : st) {
        st.PauseTiming();
        keepProjectiles(rng);
        if (culling) unposed += culling->heldCount();
        st.ResumeTiming();
        s.world().frame(1.f / 60.f);
    }
    size_t enemies = GameObject::FindGameObjectsWithTag("Enemy").size();
    std::string label = std::to_string(enemies) + " enemy parts tagged, 200 projectiles";
    if (st.iterations() > 0)
        label += ", " + std::to_string(unposed / size_t(st.iterations())) +
                 " unseen models unposed a frame";
    st.SetLabel(label);
}

}  // namespace

namespace {
// Builds the heaviest battle scene in a session of its own; with freshMesh the navigation mesh
// kept in the data folder is thrown away first, so it is built again.
void loadBattleScene(benchmark::State* st, bool freshMesh) {
    if (st) st->PauseTiming();
    Log::setQuiet(true);
    Prefs::use(makeMemoryPrefsStore());
    if (freshMesh) {
        std::error_code ec;
        std::filesystem::remove_all(eng::dataDir() + "/navmesh", ec);
    }
    dm::SessionOptions o;
    o.scene = "Drenmoor";
    o.mission = 2;
    o.level = 15;
    auto s = std::make_unique<dm::GameSession>(o);
    if (st) st->ResumeTiming();
    s->start(nullptr);  // builds the scene and loads or builds its navigation mesh
    if (st) st->PauseTiming();
    s.reset();
    if (st) st->ResumeTiming();
}
}  // namespace

// The load a player sees from the second battle on: the mesh comes from the data folder.
static void BM_BattleSceneLoad(benchmark::State& st) {
    loadBattleScene(nullptr, false);  // the first load of a machine keeps the mesh
    for (auto _ : st) loadBattleScene(&st, false);
}
BENCHMARK(BM_BattleSceneLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// The first load on a machine, or after the battlefield changed: the mesh is built.
static void BM_BattleSceneLoadBuildingTheMesh(benchmark::State& st) {
    for (auto _ : st) loadBattleScene(&st, true);
}
BENCHMARK(BM_BattleSceneLoadBuildingTheMesh)->Unit(benchmark::kMillisecond)->Iterations(5);

// The heaviest level (mission 2, level 15) with all its enemies at once.
static void BM_BattleFrameHeaviestLevel(benchmark::State& st) {
    auto s = startBattle(2, 15);
    if (!spawnSoldiers(25)) return st.SkipWithError(noLevelReason().c_str());
    spawnVehicles();
    runFrames(st, *s);
}
BENCHMARK(BM_BattleFrameHeaviestLevel)->Unit(benchmark::kMillisecond)->Iterations(200);

static void BM_BattleFrameSoldiers(benchmark::State& st) {
    auto s = startBattle(1, 1);
    if (!spawnSoldiers(int(st.range(0)))) return st.SkipWithError(noLevelReason().c_str());
    runFrames(st, *s);
}
BENCHMARK(BM_BattleFrameSoldiers)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(100);
