#pragma once
// Batched 2D quads in pixels with a top-left origin, drawn in submission order.
// Everything is recorded into CPU lists first; end() sends them to GL only when the renderer
// has a GpuCache, so headless runs (and tests) can read exactly what would be drawn.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Rect2D.h"
#include "platform/graphics/Texture.h"

namespace eng {

class GpuCache;
class SpriteAtlas;
struct SpriteRect;

class Renderer2D {
  public:
    // One corner of a recorded quad.
    struct Vertex {
        glm::vec2 position{0.0f};  // pixels, top-left origin
        glm::vec2 uv{0.0f};        // texture coordinates
        glm::vec4 colour{1.0f};    // tint (multiplied with the texel)
        float textured = 0.0f;     // 1 = sample the texture, 0 = solid colour
    };
    // A run of quads that share a texture and a clip rectangle: one draw call.
    struct Batch {
        std::shared_ptr<const Texture> texture;  // null when every quad is solid
        bool clipped = false;                    // whether clip applies
        Rect2D clip;                             // scissor rectangle, top-left origin
        size_t firstQuad = 0;                    // first quad index
        size_t quadCount = 0;                    // number of quads
    };
    // A fully described quad for drawQuad().
    struct Quad {
        Rect2D rect;                             // destination before rotation
        Rect2D uv{0.0f, 0.0f, 1.0f, 1.0f};       // texture rectangle (0..1, top-left origin)
        glm::vec4 colour{1.0f};                  // tint
        std::shared_ptr<const Texture> texture;  // null draws a solid rectangle
        float rotationDegrees = 0.0f;            // clockwise on screen
        glm::vec2 pivot{0.5f, 0.5f};             // rotation centre, 0..1 inside rect
    };
    // Text drawn this frame, for headless checks of what the screen shows.
    struct TextRecord {
        std::string text;   // the string as given
        Rect2D box;         // layout rectangle
        glm::vec4 colour;   // text colour
        float size = 0.0f;  // pixel size
    };

    // Draws with `gpu` (its GL context must be current); nullptr records only.
    explicit Renderer2D(GpuCache* gpu = nullptr);
    // Frees the GL objects.
    ~Renderer2D();
    Renderer2D(const Renderer2D&) = delete;
    Renderer2D& operator=(const Renderer2D&) = delete;

    // Starts a frame on a screen of width x height pixels; forgets the last frame's lists.
    void begin(int width, int height);
    // Solid rectangle.
    void fillRect(const Rect2D& rect, const glm::vec4& colour);
    // Rectangle shading from `top` to `bottom` colour.
    void fillRectGradient(const Rect2D& rect, const glm::vec4& top, const glm::vec4& bottom);
    // Rectangle outline drawn inside `rect`.
    void strokeRect(const Rect2D& rect, float thickness, const glm::vec4& colour);
    // Straight line of a given thickness.
    void drawLine(const glm::vec2& from, const glm::vec2& to, float thickness,
                  const glm::vec4& colour);
    // Part of a texture (uv rectangle 0..1) stretched over `rect`, tinted.
    void drawTexture(const std::shared_ptr<const Texture>& texture, const Rect2D& rect,
                     const Rect2D& uv = {0.0f, 0.0f, 1.0f, 1.0f},
                     const glm::vec4& tint = glm::vec4(1.0f));
    // Any quad: texture, tint, rotation around a pivot.
    void drawQuad(const Quad& quad);
    // Sprite from an atlas stretched over `rect`, optionally rotated around its centre.
    void drawSprite(const SpriteAtlas& atlas, const std::string& name, const Rect2D& rect,
                    const glm::vec4& tint = glm::vec4(1.0f), float rotationDegrees = 0.0f);
    // The part of a sprite that a pie cut leaves: from the angle `startDeg` (0 = up,
    // clockwise on screen) over `fraction` of a turn, clockwise or not; drawn as thin slices
    // fanning out from the rect's centre.
    void drawSpriteRadial(const SpriteAtlas& atlas, const std::string& name, const Rect2D& rect,
                          const glm::vec4& tint, float fraction, float startDeg,
                          bool clockwise = true, float spanDeg = 360.0f);
    // Nine-slice sprite: corners keep their size (times borderScale), edges and centre stretch.
    void drawNineSlice(const SpriteAtlas& atlas, const std::string& name, const Rect2D& rect,
                       const glm::vec4& tint = glm::vec4(1.0f), float borderScale = 1.0f);
    // Nine-slice drawing of an explicit sprite rectangle in `texture`.
    void drawNineSlice(const std::shared_ptr<const Texture>& texture, const SpriteRect& sprite,
                       const Rect2D& rect, const glm::vec4& tint, float borderScale = 1.0f);
    // Limits later drawing to `rect` intersected with the current clip.
    void pushClip(const Rect2D& rect);
    // Restores the clip from before the matching pushClip().
    void popClip();
    // Current clip rectangle (the whole screen when none is pushed).
    Rect2D currentClip() const;
    // Number of pushed clips.
    int clipDepth() const { return int(clips_.size()); }
    // Notes text drawn this frame (Font::draw calls it).
    void recordText(const std::string& text, const Rect2D& box, const glm::vec4& colour,
                    float size);
    // Sends the frame to GL when there is a context; lists stay readable until begin().
    void end();

    // Screen width of the frame.
    int width() const { return width_; }
    // Screen height of the frame.
    int height() const { return height_; }
    // Recorded vertices, four per quad (top-left, top-right, bottom-right, bottom-left).
    const std::vector<Vertex>& vertices() const { return vertices_; }
    // Recorded batches in drawing order.
    const std::vector<Batch>& batches() const { return batches_; }
    // Number of recorded quads.
    size_t quadCount() const { return vertices_.size() / 4; }
    // Quads dropped this frame because they were fully clipped away.
    size_t culledQuads() const { return culled_; }
    // Text drawn this frame.
    const std::vector<TextRecord>& texts() const { return texts_; }
    // Draw calls issued by the last end() (0 headless).
    int drawCalls() const { return drawCalls_; }
    // Whether this renderer really draws.
    bool drawsToScreen() const { return gpu_ != nullptr; }

  private:
    struct Gl;
    GpuCache* gpu_;
    std::unique_ptr<Gl> gl_;
    int width_ = 0;
    int height_ = 0;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<Rect2D> clips_;
    std::vector<TextRecord> texts_;
    size_t culled_ = 0;
    int drawCalls_ = 0;

    void addQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4], const glm::vec4 colours[4],
                 const std::shared_ptr<const Texture>& texture);
};

}  // namespace eng
