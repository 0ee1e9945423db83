#pragma once
// Draws the world each frame: every enabled camera's view of the active mesh renderers,
// then the overlays (the interface) in pixel space. Headless it records without drawing.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Font.h"
#include "platform/graphics/GpuCache.h"
#include "platform/graphics/Renderer2D.h"
#include "platform/graphics/Renderer3D.h"
#include "platform/graphics/SpriteAtlas.h"
#include "platform/graphics/StaticBatch.h"
#include "platform/scene/World.h"

namespace eng {

class MeshRenderer;

class RenderModule : public EngineModule {
  public:
    using Overlay = std::function<void(Renderer2D&)>;
    using WorldPass = std::function<void(Renderer3D&)>;

    // gpu == nullptr: headless (records only).
    explicit RenderModule(GpuCache* gpu);
    ~RenderModule() override;

    // The render service of the current world, or nullptr when none was installed.
    static RenderModule* get();
    // Installs the render service on the current world.
    static RenderModule& install(GpuCache* gpu);

    // Adds something drawn into every camera's 3D pass (particles, ...).
    void addWorldPass(const std::string& name, WorldPass pass);
    // Adds something drawn over the 3D view in pixel space, in the order added.
    void addOverlay(const std::string& name, Overlay overlay);

    Renderer3D& renderer3D() { return *r3d_; }
    Renderer2D& renderer2D() { return *r2d_; }
    // The interface font (regular and bold), null when the font file is missing.
    Font* font(bool bold);
    SpriteAtlas& atlas();
    // Uses fonts and an atlas made elsewhere (a start-up thread makes them while the window
    // opens); a null one is made on first use as usual.
    void useArt(std::shared_ptr<SpriteAtlas> atlas, std::shared_ptr<Font> regular,
                std::shared_ptr<Font> bold);

    // Merged static scenery of the last render() (for tests and benchmarks).
    const std::vector<StaticBatch>& staticBatches() const { return staticBatches_; }

    // What the last render() cost, summed over every camera and the overlays.
    struct FrameStats {
        int drawCalls = 0;    // every GL draw call: sky, meshes, overlays
        int drawCalls3D = 0;  // of which the cameras' views (sky included)
        int drawCalls2D = 0;  // of which the overlays
        int submitted = 0;    // meshes handed to the 3D renderer
        int culled = 0;       // of which outside the view
        // Vertices and triangles drawn in the views and into the sun's depth map (which
        // redraws still scenery only when it changes and moving models every other frame).
        long long vertices = 0, triangles = 0;
        long long shadowVertices = 0, shadowTriangles = 0;
    };
    const FrameStats& frameStats() const { return frameStats_; }

    void render() override;
    // The GPU copies of the meshes and textures the old scene took with it are freed after
    // the next frame is drawn.
    void sceneLoaded() override;
    // Back to the default light, fog and sky.
    void sceneUnloading() override;

  private:
    GpuCache* gpu_;
    std::unique_ptr<Renderer3D> r3d_;
    std::unique_ptr<Renderer2D> r2d_;
    std::shared_ptr<Font> font_, bold_;
    std::shared_ptr<SpriteAtlas> atlas_;
    bool fontTried_ = false;
    bool collectAfterDraw_ = false;
    // Particles that fade into the fog [0] and glowing ones [1], refilled every frame.
    std::array<std::shared_ptr<Mesh>, 2> particleMeshes_;
    static constexpr int kMaxDrawnParticles = 6000;
    void submitParticles(const CameraParams& cam);
    std::vector<std::pair<std::string, WorldPass>> worldPasses_;
    std::vector<std::pair<std::string, Overlay>> overlays_;
    FrameStats frameStats_;
    int framesSinceCollect_ = 0;

    // Static renderers as merged meshes, rebuilt when the set of drawing ones changes.
    struct StaticShadow {
        glm::vec3 groundPoint;
        float radius;
    };
    uint64_t staticSignature_ = 0;
    std::vector<StaticBatch> staticBatches_;
    std::vector<MeshRenderer*> staticLoose_;  // static but not mergeable (see-through)
    std::vector<StaticShadow> staticShadows_;
    std::vector<MeshRenderer*> staticNow_, dynamic_;
    void refreshStatic();
    void submitRenderer(const MeshRenderer& m, const glm::vec3& eye);
};

}  // namespace eng
