// Memory over many battles in one process: the battle scene is loaded thirty times (a few
// frames each, from the menu), and the resident memory after the second and after the
// thirtieth battle is reported. Arg 1 draws in a window (needs a display), arg 0 is headless.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "platform/graphics/GpuCache.h"
#include "platform/graphics/RenderModule.h"
#include "platform/graphics/Window.h"
#include "platform/input/Input.h"
#include "platform/os/Log.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiRenderer.h"

using namespace eng;

namespace {

// Checks whether memory keeps growing as one session goes back and forth between menu and battle.
// A single GameSession lives through the whole run, so whatever a battle leaves behind adds up in
// the process. Resident memory, and in a window the count of meshes held by the GPU cache, is read
// at two points, and the counters report both readings and the growth between them.
double residentMb() {
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
    // The second field of statm counts pages, not bytes: 25600 pages of 4096 bytes give 100 MB. A
    // failed read gives 0.
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_ThirtyBattlesInOneProcess(benchmark::State& st) {
    const bool windowed = st.range(0) != 0;
    std::unique_ptr<Window> window;
    if (windowed) {
        std::string err;
        if (!std::getenv("DISPLAY")) return st.SkipWithError("no DISPLAY for the window run");
        window = Window::create(1280, 720, "Drenmoor", &err);
        if (!window) return st.SkipWithError(err.c_str());
        Input::setScreenSize(1280, 720);
    }
    Log::setQuiet(true);
    Prefs::use(makeMemoryPrefsStore());
    Prefs::SetInt("tutorialCompleted", 1);
    dm::SessionOptions o;
    o.scene = "MainMenu";
    o.seed = 3;
    auto session = std::make_unique<dm::GameSession>(o);
    session->start(nullptr);
    std::unique_ptr<GpuCache> gpu;
    if (windowed) {
        gpu = std::make_unique<GpuCache>();
        RenderModule::install(gpu.get());
        eng::connectUiToRenderer();
    }
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            session->step(1.f / 60.f);
            if (window) window->swap();
        }
    };
    double afterSecond = 0, afterLast = 0;
    size_t meshesSecond = 0, meshesLast = 0;
    for (auto _ : st) {
        for (int battle = 1; battle <= 30; ++battle) {
            session->world().loadScene("Drenmoor");
            frames(30);
            session->world().loadScene("MainMenu");
            frames(5);
            // Both readings are taken back in the menu after five frames, so they compare like
            // with like. Starting from the second battle keeps the first one's one-off costs out
            // of the growth.
            if (battle == 2 || battle == 30) {
                (battle == 2 ? afterSecond : afterLast) = residentMb();
                (battle == 2 ? meshesSecond : meshesLast) = gpu ? gpu->residentMeshes() : 0;
            }
        }
    }
    st.counters["rss_after_2_mb"] = afterSecond;
    st.counters["rss_after_30_mb"] = afterLast;
    // 28 battles lie between the readings: a rise of 14 MB gives 14 * 1024 / 28 = 512 KB a battle.
    st.counters["growth_per_battle_kb"] = (afterLast - afterSecond) * 1024.0 / 28.0;
    if (windowed) {
        st.counters["gpu_meshes_after_2"] = double(meshesSecond);
        st.counters["gpu_meshes_after_30"] = double(meshesLast);
        // The module was installed with a pointer to gpu, so it leaves the world before the cache
        // is emptied.
        if (RenderModule* r = RenderModule::get()) session->world().removeModule(r);
        gpu->clear();
    }
    // Locals are destroyed in reverse order, which would take gpu before session; resetting here
    // ends the session while cache and window still exist.
    session.reset();
}
// One iteration already holds all thirty battles; another would overwrite the early reading with
// one taken after 32.
BENCHMARK(BM_ThirtyBattlesInOneProcess)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
