// Reloading scenes in a window (skipped without a display): the GPU copies of the meshes a
// scene took with it are freed, so the number held stays the same however often it reloads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/graphics/Camera.h"
#include "platform/graphics/GpuCache.h"
#include "platform/graphics/MeshBuilder.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/RenderModule.h"
#include "platform/graphics/Window.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace {

using namespace eng;

// A field of boxes, each with a mesh of its own made at load (as builders do for terrain,
// roads and one-off props).
void buildField() {
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->setPosition(glm::vec3(0.f, 5.f, -20.f));
    cam->AddComponent<Camera>();
    for (int i = 0; i < 12; ++i) {
        GameObject* g = GameObject::Create("Box");
        g->transform()->setPosition(glm::vec3(float(i - 6) * 2.f, 0.f, 0.f));
        g->AddComponent<MeshRenderer>()->mesh =
            std::make_shared<Mesh>(MeshBuilder::box(glm::vec3(1.f, 1.f + 0.1f * float(i), 1.f)));
    }
}

}  // namespace

TEST(GfxReload, AReloadedSceneHoldsNoMoreGpuCopiesThanTheFirst) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "DISPLAY is not set";
    std::string err;
    std::unique_ptr<Window> window = Window::create(320, 240, "reload", &err);
    if (!window) GTEST_SKIP() << "no window: " << err;
    Input::setScreenSize(320, 240);
    GpuCache gpu;
    {
        World world;
        RenderModule::install(&gpu);
        world.registerScene("GfxReloadField", 9300, buildField);
        world.registerScene("GfxReloadEmpty", 9301, [] {});
        size_t afterSecond = 0;
        for (int load = 1; load <= 10; ++load) {
            world.loadSceneNow("GfxReloadField");
            for (int f = 0; f < 2; ++f) world.frame(1.f / 60.f);
            if (load == 2) afterSecond = gpu.residentMeshes();
        }
        EXPECT_GE(afterSecond, 12u) << "the boxes were drawn";
        EXPECT_EQ(gpu.residentMeshes(), afterSecond);
        world.loadSceneNow("GfxReloadEmpty");
        world.frame(1.f / 60.f);
        EXPECT_LT(gpu.residentMeshes(), 12u) << "an empty scene keeps none of the boxes";
        if (RenderModule* r = RenderModule::get()) world.removeModule(r);
    }
    gpu.clear();
}
