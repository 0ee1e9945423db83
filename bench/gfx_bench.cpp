// Graphics costs that run every frame on the CPU, headless.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>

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

}  // namespace
