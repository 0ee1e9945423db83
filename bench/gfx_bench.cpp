// Graphics costs: what runs every frame on the CPU headless, and whole frames in a real
// window (draw calls per frame and frames per second; skipped when there is no display).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <vector>

#include "app/GameSession.h"
#include "battle/EnemyMeta.h"
#include "battle/GameSceneController.h"
#include "battle/LevelOrganiser.h"
#include "core/GameController.h"
#include "platform/core/Random.h"
#include "platform/graphics/GpuCache.h"
#include "platform/graphics/RenderModule.h"
#include "platform/graphics/Window.h"
#include "platform/input/Input.h"
#include "platform/os/Log.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UiRenderer.h"

#include "BattleBenchKit.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/MeshBuilder.h"
#include "platform/graphics/Renderer2D.h"
#include "platform/graphics/Renderer3D.h"
#include "platform/graphics/SpriteAtlas.h"

namespace {

// A busy HUD: 2000 sprites and rectangles, a few clips.
void BM_Renderer2DRecordHud(benchmark::State& state) {
    auto atlas = eng::SpriteAtlas::createDefault();
    eng::Renderer2D r(nullptr);
    for (auto _ : state) {
        r.begin(1280, 720);
        for (int i = 0; i < 1000; ++i) {
            if (i % 100 == 0) r.pushClip({float(i % 640), 0, 640, 720});
            r.fillRect({float(i % 1200), float(i % 700), 20, 20}, glm::vec4(1));
            r.drawSprite(*atlas, "coin", {float(i % 1100), float(i % 600), 32, 32});
            if (i % 100 == 99) r.popClip();
        }
        r.end();
        benchmark::DoNotOptimize(r.batches().size());
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_Renderer2DRecordHud);

// Laying out a wrapped paragraph (glyphs already baked after the first run).
void BM_FontLayoutParagraph(benchmark::State& state) {
    std::string err;
    auto font = eng::Font::loadDejaVuSans(false, &err);
    if (!font) {
        state.SkipWithError(err.c_str());
        return;
    }
    eng::TextStyle st;
    st.size = 20;
    st.wrap = true;
    const std::string text =
        "Destroy the enemy base before the timer runs out. Tanks come in waves; helicopters "
        "strike from the flanks. Use missiles and air strikes wisely, and keep your soldiers "
        "alive with medi-packs.";
    for (auto _ : state) {
        const eng::TextLayout l = font->layout(text, {0, 0, 400, 300}, st);
        benchmark::DoNotOptimize(l.glyphs.size());
    }
}
BENCHMARK(BM_FontLayoutParagraph);

// Culling and sorting 3000 submissions, a third of them transparent.
void BM_Renderer3DCullAndSort(benchmark::State& state) {
    eng::Renderer3D r(nullptr);
    auto box = std::make_shared<const eng::Mesh>(eng::MeshBuilder::box());
    eng::Material opaque, glass;
    glass.transparent = true;
    eng::CameraParams cam;
    cam.position = {0, 20, -60};
    cam.rotation = glm::angleAxis(glm::radians(20.0f), glm::vec3(1, 0, 0));
    for (auto _ : state) {
        r.begin(cam);
        for (int i = 0; i < 3000; ++i) {
            const glm::vec3 p{float(i % 60) * 3.0f - 90.0f, 0.0f, float(i / 60) * 3.0f};
            r.submit(box, i % 3 ? opaque : glass, glm::translate(glm::mat4(1.0f), p));
        }
        r.end();
        benchmark::DoNotOptimize(r.drawOrder().size());
    }
    state.SetItemsProcessed(state.iterations() * 3000);
}
BENCHMARK(BM_Renderer3DCullAndSort);

// Start-up cost of drawing every built-in sprite in software.
void BM_SpriteAtlasCreate(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(eng::SpriteAtlas::createDefault());
}
BENCHMARK(BM_SpriteAtlasCreate)->Unit(benchmark::kMillisecond);

// --- whole frames in a window ------------------------------------------------------------

// The game's window and its GPU copies, opened once for all window benchmarks.
struct BenchWindow {
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::GpuCache> gpu;
    std::string error;
};

BenchWindow& benchWindow() {
    static BenchWindow w = [] {
        BenchWindow b;
        if (!std::getenv("DISPLAY")) {
            b.error = "no display (DISPLAY is not set)";
            return b;
        }
        b.window = eng::Window::create(1280, 720, "Drenmoor", &b.error);
        if (b.window) b.gpu = std::make_unique<eng::GpuCache>();
        return b;
    }();
    return w;
}

// A session in the window, drawing through the game's renderer, like the game's own loop.
std::unique_ptr<dm::GameSession> startInWindow(BenchWindow& w, const std::string& scene,
                                               int mission, int level) {
    eng::Log::setQuiet(true);
    eng::Prefs::use(eng::makeMemoryPrefsStore());
    eng::Prefs::SetInt("tutorialCompleted", 1);
    dm::SessionOptions o;
    o.scene = scene;
    o.mission = mission;
    o.level = level;
    o.seed = 11;
    o.headless = false;
    auto s = std::make_unique<dm::GameSession>(o);
    s->start(nullptr);
    const glm::ivec2 px = w.window->drawableSize();
    eng::Input::setScreenSize(px.x, px.y);
    eng::RenderModule::install(w.gpu.get());
    eng::connectUiToRenderer();
    return s;
}

// Every soldier point and vehicle of the level at once; false when the level was not found.
bool spawnWholeLevel(int soldiers) {
    if (!bench_kit::spawnSoldiers(soldiers)) return false;
    bench_kit::spawnVehicles();
    return true;
}

// Frames drawn and shown; reports the draw calls of a frame and the frames per second.
void runWindowFrames(benchmark::State& st, BenchWindow& w, dm::GameSession& s, bool projectiles) {
    eng::Rng rng(9);
    double calls = 0, calls3D = 0, submitted = 0, culled = 0;
    double verts = 0, tris = 0, shadowVerts = 0, shadowTris = 0;
    // Each frame's own time as well: on a shared machine the quickest frames show the work
    // best, the median what a player sees.
    std::vector<double> frameMs;
    frameMs.reserve(size_t(st.max_iterations));
    for (auto _ : st) {
        if (projectiles) {
            st.PauseTiming();
            bench_kit::keepProjectiles(rng);
            st.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        s.world().frame(1.f / 60.f);
        w.window->swap();
        frameMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        const eng::RenderModule::FrameStats& f = eng::RenderModule::get()->frameStats();
        calls += f.drawCalls;
        calls3D += f.drawCalls3D;
        submitted += f.submitted;
        culled += f.culled;
        verts += double(f.vertices);
        tris += double(f.triangles);
        shadowVerts += double(f.shadowVertices);
        shadowTris += double(f.shadowTriangles);
    }
    const double n = double(st.iterations());
    st.counters["draw_calls"] = calls / n;
    st.counters["draw_calls_3d"] = calls3D / n;
    st.counters["meshes"] = submitted / n;
    st.counters["culled"] = culled / n;
    st.counters["verts"] = verts / n;
    st.counters["tris"] = tris / n;
    st.counters["shadow_verts"] = shadowVerts / n;
    st.counters["shadow_tris"] = shadowTris / n;
    st.counters["fps"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    if (!frameMs.empty()) {
        std::sort(frameMs.begin(), frameMs.end());
        st.counters["frame_min_ms"] = frameMs.front();
        st.counters["frame_median_ms"] = frameMs[frameMs.size() / 2];
    }
    st.SetLabel(w.window->glDescription());
    if (eng::RenderModule* r = eng::RenderModule::get()) s.world().removeModule(r);
}

// The heaviest battle (mission 2, level 15) with every enemy of the level alive and 200
// projectiles in flight, drawn at 1280x720 in the game's window.
void BM_WindowFrameHeaviestBattle(benchmark::State& st) {
    BenchWindow& w = benchWindow();
    if (!w.window) {
        st.SkipWithError(w.error.c_str());
        return;
    }
    auto s = startInWindow(w, "Drenmoor", 2, 15);
    for (int i = 0; i < 150; ++i) s->world().frame(1.f / 60.f);  // set-up sequence done
    if (!spawnWholeLevel(25)) {
        if (eng::RenderModule* r = eng::RenderModule::get()) s->world().removeModule(r);
        return st.SkipWithError(bench_kit::noLevelReason().c_str());
    }
    for (int i = 0; i < 5; ++i) s->world().frame(1.f / 60.f);  // everything uploaded once
    runWindowFrames(st, w, *s, true);
}
BENCHMARK(BM_WindowFrameHeaviestBattle)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60)
    ->UseRealTime();

// The same 4096 small boxes (24 corners each) drawn as copies of one mesh of `range(0)`
// boxes merged, one instanced draw call per mesh: what a copy costs the renderer over and
// above its corners. Lit, fogged and shadowed like a battle's scenery, at 1280x720.
void BM_WindowBoxesMergedBy(benchmark::State& st) {
    BenchWindow& w = benchWindow();
    if (!w.window) {
        st.SkipWithError(w.error.c_str());
        return;
    }
    const int perMesh = int(st.range(0));
    constexpr int kBoxes = 4096, kSide = 64;
    auto at = [](int i) {
        return glm::vec3(float(i % kSide) * 1.5f - 48.f, 0.f, float(i / kSide) * 1.5f + 4.f);
    };
    // One mesh of perMesh boxes laid along a row, so copies tile the same field.
    eng::MeshBuilder b;
    const eng::Mesh box = eng::MeshBuilder::faceted(eng::MeshBuilder::box({0.8f, 0.8f, 0.8f}));
    for (int i = 0; i < perMesh; ++i)
        b.append(box, glm::translate(glm::mat4(1.f), at(i) - at(0)),
                 glm::vec4(0.8f, 0.7f, 0.5f, 1.f));
    auto mesh = std::make_shared<const eng::Mesh>(b.build());
    eng::Renderer3D r(w.gpu.get());
    eng::Lighting& L = r.lighting();
    L.sunDirection = glm::normalize(glm::vec3(-0.4f, -1.f, 0.3f));
    L.fogEnabled = true;
    L.fogStart = 40.f;
    L.fogEnd = 160.f;
    L.rimStrength = 0.3f;
    L.shadowBoxMin = {-60.f, -1.f, 0.f};
    L.shadowBoxMax = {60.f, 4.f, 110.f};
    L.shadowStrength = 0.6f;
    eng::CameraParams cam;
    cam.position = {0.f, 30.f, -20.f};
    cam.rotation = glm::angleAxis(glm::radians(40.f), glm::vec3(1, 0, 0));
    const glm::ivec2 px = w.window->drawableSize();
    cam.viewport = {0.f, 0.f, float(px.x), float(px.y)};
    eng::Material m;
    m.castsShadow = false;  // the depth map stays empty: only the view's own pass is measured
    for (auto _ : st) {
        r.newFrame();
        r.begin(cam);
        for (int i = 0; i < kBoxes; i += perMesh)
            r.submit(mesh, m, glm::translate(glm::mat4(1.f), at(i)));
        r.end();
        w.window->swap();
    }
    st.counters["verts"] = double(r.stats().vertices);
    st.counters["draw_calls"] = double(r.stats().drawCalls);
}
BENCHMARK(BM_WindowBoxesMergedBy)
    ->Arg(1)
    ->Arg(8)
    ->Arg(64)
    ->Arg(512)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->UseRealTime();

// The main menu with its outpost, in the window.
void BM_WindowFrameMenu(benchmark::State& st) {
    BenchWindow& w = benchWindow();
    if (!w.window) {
        st.SkipWithError(w.error.c_str());
        return;
    }
    auto s = startInWindow(w, "MainMenu", 1, 1);
    for (int i = 0; i < 30; ++i) s->world().frame(1.f / 60.f);
    runWindowFrames(st, w, *s, false);
}
BENCHMARK(BM_WindowFrameMenu)->Unit(benchmark::kMillisecond)->Iterations(60)->UseRealTime();

}  // namespace
