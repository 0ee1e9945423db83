#pragma once
// Draws one camera's view per begin()/end(): opaque meshes (one instanced draw call per mesh
// and look), the sky gradient where they left gaps, then shadows on the ground and the other
// see-through meshes back to front, lit by a sun and ambient light and faded into distance fog.
// What all draws of a view share (camera, sun, fog, ambient) is one uniform buffer.
// Without a GpuCache (headless) it still culls and sorts, so tests can read the draw order.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/graphics/CameraMath.h"
#include "platform/graphics/Lighting.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"

namespace eng {

class GpuCache;

class Renderer3D {
  public:
    // One submitted mesh as it will be drawn.
    struct DrawItem {
        std::shared_ptr<const Mesh> mesh;  // what to draw
        Material material;                 // how it looks
        glm::mat4 model{1.0f};             // local to world
        float viewDepth = 0.0f;            // distance of the bounds centre along the view axis
        bool still = false;                // never moves nor changes (static scenery)
    };
    // The state items share to go in one instanced draw call.
    struct DrawKey {
        uint64_t mesh = 0;  // the mesh's content, so copies of one recipe draw together
        uint64_t texture = 0;
        int flags = 0;  // textured, unlit, vertex colours, fog, flat faces, glow
        bool doubleSided = false;
        bool mirrored = false;  // the model matrix turns the winding inside out
        bool additive = false;  // see-through light added to the picture
        bool operator==(const DrawKey&) const = default;
    };
    // Counters of the last end().
    struct Stats {
        int submitted = 0;        // submit() calls this frame
        int culled = 0;           // outside the view, skipped
        int opaque = 0;           // opaque items drawn
        int transparent = 0;      // transparent items drawn
        int drawCalls = 0;        // GL draw calls issued (0 headless), the depth map's included
        int shadowCasters = 0;    // items drawn into the sun's depth map
        int shadowDrawCalls = 0;  // of the draw calls, those of the depth map
        // Vertices and triangles the draw calls hand the GPU (each instance counted), in the
        // view and in the depth map.
        long long vertices = 0, triangles = 0;
        long long shadowVertices = 0, shadowTriangles = 0;
    };
    // The sun's view of the shadowed box: world to clip space, and the depth map's texel
    // size in metres. Not valid when the lighting has no shadows.
    struct SunFit {
        glm::mat4 viewProj{1.0f};
        float texel = 0.0f;
        bool valid = false;
    };
    static SunFit fitSun(const Lighting& lighting);

    // Draws with `gpu` (its GL context must be current); nullptr records only.
    explicit Renderer3D(GpuCache* gpu);
    // Frees the shaders.
    ~Renderer3D();
    Renderer3D(const Renderer3D&) = delete;
    Renderer3D& operator=(const Renderer3D&) = delete;

    // Scene light, fog and sky used by the following frames.
    Lighting& lighting() { return lighting_; }
    // Scene light, fog and sky.
    const Lighting& lighting() const { return lighting_; }
    // Announces a new frame of (possibly) several views: the sun's depth map is then drawn
    // once, by the first view, and shared by the others. Without it every view draws its own.
    void newFrame();
    // Starts a frame for one camera: clears its viewport as the camera asks.
    void begin(const CameraParams& camera);
    // Queues a mesh; ignored when the mesh is null or empty.
    void submit(std::shared_ptr<const Mesh> mesh, const Material& material, const glm::mat4& model);
    // Queues a mesh that stays where it is with the same look from frame to frame (merged
    // static scenery): its shadow is drawn once and kept.
    void submitStill(std::shared_ptr<const Mesh> mesh, const Material& material,
                     const glm::mat4& model);
    // Queues a soft dark disc lying on the ground under an object.
    void submitBlobShadow(const glm::vec3& groundPoint, float radius, float opacity = 0.35f);
    // Culls, sorts and draws the queued meshes.
    void end();
    // Camera of the current or last frame.
    const CameraParams& camera() const { return camera_; }
    // Items drawn in the last end(), in drawing order (opaque first, then back to front).
    const std::vector<DrawItem>& drawOrder() const { return drawn_; }
    // Counters of the last end().
    const Stats& stats() const { return stats_; }
    // Builds the shaders now rather than when the first view draws something; false when
    // there is no GL or they cannot be built (the renderer then draws nothing).
    bool prepare();
    // Whether this renderer really draws.
    bool drawsToScreen() const { return gpu_ != nullptr; }

  private:
    struct Gl;
    GpuCache* gpu_;
    std::unique_ptr<Gl> gl_;
    Lighting lighting_;
    CameraParams camera_;
    std::vector<DrawItem> queue_;
    std::vector<DrawItem> drawn_;
    std::vector<DrawKey> keys_;  // one per drawn_ item
    Stats stats_;
    std::shared_ptr<const Mesh> blobDisc_;
    bool inFrame_ = false;
    bool skyPending_ = false;  // the camera clears to the sky, drawn after the opaque meshes
    struct Caster {
        std::shared_ptr<const Mesh> mesh;
        glm::mat4 model;
        uint64_t hash;
        float radius;  // of the sphere round it, in metres
        bool still;
    };
    std::vector<Caster> shadowCasters_;
    bool oncePerFrame_ = false;  // newFrame() was called: one depth map a frame
    bool shadowDrawn_ = false;   // this frame's depth map is drawn
    void drawShadowMap(const glm::mat4& lightViewProj, float texel, size_t firstInstance);
    void drawMovingCasters(size_t first, size_t end, float texel, size_t firstInstance);
    void drawCasters(size_t first, size_t end, size_t firstInstance);

    void drawSky();
    void drawItems(size_t first, size_t count, bool transparent, int viewOptions);
    // The mesh shader built with a set of options (bits), built on first use; 0 when it
    // cannot be built.
    unsigned meshProgram(int options);
};

}  // namespace eng
