/*
 * Turns rectangles, lines, sprites and nine-slices into quads of four vertices and groups
 * neighbouring quads into batches that share a texture and scissor. The drawing methods work out
 * corners, texture coordinates and colours and end in addQuad(), which drops quads outside the
 * clip or screen and records the rest. GL draws nothing until end(), which uploads the recorded
 * vertices and issues one draw call per batch. A frame therefore runs begin(), then drawing with
 * pushClip() and popClip() in pairs, then end(). The size given to begin() feeds the culling, the
 * viewport and the shader alike.
 */
#include "platform/graphics/Renderer2D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/constants.hpp>

#include "platform/graphics/GlUtil.h"
#include "platform/graphics/GpuCache.h"
#include "platform/graphics/SpriteAtlas.h"
#include "platform/os/Log.h"

namespace eng {
namespace {

// Maps pixels to clip space and flips y, because GL's y points up: on an 800 x 600 screen, pixel
// (200, 0) becomes (-0.5, 1.0).
const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aTextured;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out float vTextured;
void main() {
    vUv = aUv;
    vColour = aColour;
    vTextured = aTextured;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// With vTextured at 0 the mix yields white, so the tint comes through alone. That lets solid and
// textured quads share one draw call without a shader switch.
const char* kFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
in float vTextured;
uniform sampler2D uTex;
out vec4 fragColour;
void main() {
    vec4 t = texture(uTex, vUv);
    fragColour = vColour * mix(vec4(1.0), t, vTextured);
}
)";

// Touching edges count as inside, so a quad that exactly fills its clip needs no scissor.
bool insideRect(const Rect2D& outer, const Rect2D& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

}  // namespace

// GL object names, deleted together; the context must still be current at that point. Names still
// at 0 are skipped, which covers a failed shader build.
struct Renderer2D::Gl {
    GLuint program = 0, vao = 0, vbo = 0, ebo = 0;
    GLint uScreen = -1, uTex = -1;
    // How many quads the index buffer currently covers; end() rebuilds the buffer only when a
    // frame needs more.
    size_t indexQuads = 0;
    ~Gl() {
        if (program) glDeleteProgram(program);
        if (vao) glDeleteVertexArrays(1, &vao);
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ebo) glDeleteBuffers(1, &ebo);
    }
};

// The vertex array object remembers the index buffer binding and the attribute layout, so end()
// only has to bind it again. Each attribute also captures the array buffer bound at the time of
// its pointer call, which is why vbo is bound first.
Renderer2D::Renderer2D(GpuCache* gpu) : gpu_(gpu) {
    if (!gpu_) return;
    gl_ = std::make_unique<Gl>();
    std::string err;
    gl_->program = gl::buildProgram(kVs, kFs, &err);
    if (!gl_->program) {
        Log::error("2D shader: " + err);
        // Clearing both members turns this into a recording-only renderer: end() tests gpu_ alone
        // before it dereferences gl_, and drawsToScreen() then reports false.
        gl_.reset();
        gpu_ = nullptr;
        return;
    }
    gl_->uScreen = glGetUniformLocation(gl_->program, "uScreen");
    gl_->uTex = glGetUniformLocation(gl_->program, "uTex");
    glGenVertexArrays(1, &gl_->vao);
    glGenBuffers(1, &gl_->vbo);
    glGenBuffers(1, &gl_->ebo);
    glBindVertexArray(gl_->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl_->ebo);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, colour)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, textured)));
    glBindVertexArray(0);
}

// Defined here because unique_ptr needs the complete Gl type to delete it, and the header only
// declares it.
Renderer2D::~Renderer2D() = default;

void Renderer2D::begin(int width, int height) {
    // end() empties the stack itself, so clips found here mean that end() was skipped or that
    // something was pushed after it.
    if (!clips_.empty()) Log::warn("Renderer2D: clip stack not emptied last frame");
    // At least one pixel, since the vertex shader divides by the screen size.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    vertices_.clear();
    batches_.clear();
    clips_.clear();
    texts_.clear();
    culled_ = 0;
}

// Culling and clip tests use the axis-aligned box around the corners. A rotated quad can therefore
// be kept when only its box touches the clip; the scissor still cuts the pixels exactly.
void Renderer2D::addQuad(const glm::vec2 corners[4], const glm::vec2 uvs[4],
                         const glm::vec4 colours[4],
                         const std::shared_ptr<const Texture>& texture) {
    glm::vec2 lo = corners[0], hi = corners[0];
    for (int i = 1; i < 4; ++i) {
        lo = glm::min(lo, corners[i]);
        hi = glm::max(hi, corners[i]);
    }
    const Rect2D box{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    const bool clipped = !clips_.empty();
    const Rect2D clip = currentClip();
    const Rect2D screen{0.0f, 0.0f, float(width_), float(height_)};
    // Zero-area quads (lines of width 0) and those outside the clip or screen are dropped.
    if (box.intersect(clip).empty() || box.intersect(screen).empty()) {
        ++culled_;
        return;
    }
    // A quad wholly inside the clip looks the same with or without the scissor, so it may
    // join whatever batch came before if that batch's scissor does not cut it either.
    const bool needsClip = clipped && !insideRect(clip, box);
    bool join = false;
    if (!batches_.empty()) {
        const Batch& last = batches_.back();
        // A solid quad fits any batch, and an all-solid batch can still take on a texture. Solid,
        // A, solid, B gives two batches: the first three quads, then B.
        const bool textureFits = !texture || !last.texture || last.texture == texture;
        // A quad that needs cutting must find exactly its own scissor. One that doesn't may also
        // join a clipped batch, provided that batch's scissor leaves it whole.
        const bool clipFits = needsClip ? (last.clipped && last.clip == clip)
                                        : (!last.clipped || insideRect(last.clip, box));
        join = textureFits && clipFits;
    }
    if (!join) {
        Batch b;
        b.clipped = needsClip;
        b.clip = needsClip ? clip : Rect2D{};
        // Read before the vertices are appended, so the count equals the index of the quad being
        // added.
        b.firstQuad = quadCount();
        batches_.push_back(b);
    }
    Batch& b = batches_.back();
    if (texture && !b.texture) b.texture = texture;
    ++b.quadCount;
    const float textured = texture ? 1.0f : 0.0f;
    for (int i = 0; i < 4; ++i)
        vertices_.push_back(Vertex{corners[i], uvs[i], colours[i], textured});
}

void Renderer2D::fillRect(const Rect2D& rect, const glm::vec4& colour) {
    fillRectGradient(rect, colour, colour);
}

// Corners run top-left, top-right, bottom-right, bottom-left, so the first two colours belong to
// the top edge and GL interpolates down to the bottom one.
void Renderer2D::fillRectGradient(const Rect2D& rect, const glm::vec4& top,
                                  const glm::vec4& bottom) {
    const glm::vec2 c[4] = {{rect.x, rect.y},
                            {rect.right(), rect.y},
                            {rect.right(), rect.bottom()},
                            {rect.x, rect.bottom()}};
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const glm::vec4 col[4] = {top, top, bottom, bottom};
    addQuad(c, uv, col, nullptr);
}

void Renderer2D::strokeRect(const Rect2D& r, float t, const glm::vec4& colour) {
    // Limits the thickness to half the shorter side so opposite edges can't overlap. A 10 x 4
    // rectangle with thickness 5 gets t = 2: the top and bottom strips fill it, and the side
    // strips have height 0 and are dropped.
    t = std::min({t, r.w * 0.5f, r.h * 0.5f});
    if (t <= 0.0f) return;
    fillRect({r.x, r.y, r.w, t}, colour);
    fillRect({r.x, r.bottom() - t, r.w, t}, colour);
    // The sides start below the top strip and stop above the bottom one, so a translucent colour
    // isn't blended twice in the corners.
    fillRect({r.x, r.y + t, t, r.h - 2 * t}, colour);
    fillRect({r.right() - t, r.y + t, t, r.h - 2 * t}, colour);
}

void Renderer2D::drawLine(const glm::vec2& from, const glm::vec2& to, float thickness,
                          const glm::vec4& colour) {
    const glm::vec2 d = to - from;
    const float len = glm::length(d);
    // A zero length has no direction and would divide by zero below.
    if (len <= 0.0f || thickness <= 0.0f) return;
    // Perpendicular to the line, half the thickness long. From (0,0) to (10,0) with thickness 2, n
    // is (0,1) and the quad spans y from -1 to 1; the ends get no extra length.
    const glm::vec2 n = glm::vec2(-d.y, d.x) / len * (thickness * 0.5f);
    const glm::vec2 c[4] = {from + n, to + n, to - n, from - n};
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const glm::vec4 col[4] = {colour, colour, colour, colour};
    addQuad(c, uv, col, nullptr);
}

void Renderer2D::drawTexture(const std::shared_ptr<const Texture>& texture, const Rect2D& rect,
                             const Rect2D& uv, const glm::vec4& tint) {
    Quad q;
    q.rect = rect;
    q.uv = uv;
    q.colour = tint;
    q.texture = texture;
    drawQuad(q);
}

void Renderer2D::drawQuad(const Quad& q) {
    const Rect2D& r = q.rect;
    glm::vec2 c[4] = {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.bottom()}, {r.x, r.bottom()}};
    // Only the corners turn; the texture coordinates stay attached to them, so the image rotates
    // along. Skipping this at 0 degrees keeps plain quads free of rounding.
    if (q.rotationDegrees != 0.0f) {
        const glm::vec2 pivot(r.x + q.pivot.x * r.w, r.y + q.pivot.y * r.h);
        const float a = glm::radians(q.rotationDegrees);
        const float cs = std::cos(a), sn = std::sin(a);
        // With y down, this turns clockwise on screen for positive angles.
        for (glm::vec2& p : c) {
            const glm::vec2 d = p - pivot;
            p = pivot + glm::vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
        }
    }
    const Rect2D& u = q.uv;
    const glm::vec2 uv[4] = {
        {u.x, u.y}, {u.right(), u.y}, {u.right(), u.bottom()}, {u.x, u.bottom()}};
    const glm::vec4 col[4] = {q.colour, q.colour, q.colour, q.colour};
    addQuad(c, uv, col, q.texture);
}

void Renderer2D::drawSprite(const SpriteAtlas& atlas, const std::string& name, const Rect2D& rect,
                            const glm::vec4& tint, float rotationDegrees) {
    const SpriteRect& s = atlas.get(name);
    if (!s.valid) return;
    Quad q;
    q.rect = rect;
    q.uv = s.uv;
    q.colour = tint;
    q.texture = atlas.texture();
    q.rotationDegrees = rotationDegrees;
    drawQuad(q);
}

// Here `fraction` is a share of `spanDeg`, not always of a full circle: 0.5 with a span of 180
// sweeps 90 degrees. A complete turn looks the same from any start or direction, so it is drawn as
// one ordinary quad.
void Renderer2D::drawSpriteRadial(const SpriteAtlas& atlas, const std::string& name,
                                  const Rect2D& rect, const glm::vec4& tint, float fraction,
                                  float startDeg, bool clockwise, float spanDeg) {
    const SpriteRect& s = atlas.get(name);
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    if (!s.valid || rect.empty() || fraction <= 0.0f) return;
    if (fraction >= 1.0f && spanDeg >= 360.0f) {
        drawSprite(atlas, name, rect, tint);
        return;
    }
    const glm::vec2 centre(rect.x + rect.w * 0.5f, rect.y + rect.h * 0.5f);
    // A point on the rect's edge in the direction a (0 = up, clockwise on screen, y down).
    auto edge = [&](float deg) {
        const float a = glm::radians(deg);
        const glm::vec2 d(std::sin(a), -std::cos(a));
        // Scales the direction until its larger component is 0.5, which lands on the border of a
        // unit square; rect's size then stretches it. At 45 degrees this gives (0.5, -0.5), the
        // top-right corner, even when the rect isn't square.
        const float k = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
        return centre + d * k * glm::vec2(rect.w, rect.h);
    };
    // Maps a screen point to the same relative place in the sprite, so the slices reveal the image
    // in position instead of squeezing it into the pie.
    auto uvOf = [&](const glm::vec2& p) {
        return glm::vec2(s.uv.x + (p.x - rect.x) / rect.w * s.uv.w,
                         s.uv.y + (p.y - rect.y) / rect.h * s.uv.h);
    };
    const float sweep = spanDeg * fraction * (clockwise ? 1.0f : -1.0f);
    // Slices cover at most 7.5 degrees each: a sweep of 180 takes 24, one of 10 takes 2.
    const int slices = std::max(1, int(std::ceil(std::abs(sweep) / 7.5f)));
    const glm::vec4 col[4] = {tint, tint, tint, tint};
    for (int i = 0; i < slices; ++i) {
        const glm::vec2 p0 = edge(startDeg + sweep * float(i) / float(slices));
        const glm::vec2 p1 = edge(startDeg + sweep * float(i + 1) / float(slices));
        // A triangle as a quad with two corners on the same point.
        const glm::vec2 c[4] = {centre, p0, p1, p1};
        const glm::vec2 uv[4] = {uvOf(centre), uvOf(p0), uvOf(p1), uvOf(p1)};
        addQuad(c, uv, col, atlas.texture());
    }
}

void Renderer2D::drawNineSlice(const SpriteAtlas& atlas, const std::string& name,
                               const Rect2D& rect, const glm::vec4& tint, float borderScale) {
    const SpriteRect& s = atlas.get(name);
    if (!s.valid) return;
    drawNineSlice(atlas.texture(), s, rect, tint, borderScale);
}

// Cuts rect and sprite into a 3 x 3 grid and draws each cell as its own quad. The size check also
// protects the divisions by s.size below.
void Renderer2D::drawNineSlice(const std::shared_ptr<const Texture>& texture, const SpriteRect& s,
                               const Rect2D& rect, const glm::vec4& tint, float borderScale) {
    if (rect.empty() || s.size.x <= 0.0f || s.size.y <= 0.0f) return;
    // Borders in screen pixels, shrunk together when the rectangle is too small for them.
    float l = s.border.x * borderScale, t = s.border.y * borderScale;
    float r = s.border.z * borderScale, b = s.border.w * borderScale;
    // Borders of 20 + 20 in a rect 30 wide are scaled by 0.75 to 15 each, leaving no middle
    // column. Width and height shrink independently.
    if (l + r > rect.w) {
        const float k = rect.w / (l + r);
        l *= k;
        r *= k;
    }
    if (t + b > rect.h) {
        const float k = rect.h / (t + b);
        t *= k;
        b *= k;
    }
    const float xs[4] = {rect.x, rect.x + l, rect.right() - r, rect.right()};
    const float ys[4] = {rect.y, rect.y + t, rect.bottom() - b, rect.bottom()};
    // Texture units per sprite pixel. The source borders ignore borderScale and the shrinking
    // above, so a corner always shows its whole artwork, only larger or smaller. A 64-pixel sprite
    // with uv width 0.25 and a 16-pixel border gets a border of 0.0625.
    const float du = s.uv.w / s.size.x, dv = s.uv.h / s.size.y;
    const float us[4] = {s.uv.x, s.uv.x + s.border.x * du, s.uv.right() - s.border.z * du,
                         s.uv.right()};
    const float vs[4] = {s.uv.y, s.uv.y + s.border.y * dv, s.uv.bottom() - s.border.w * dv,
                         s.uv.bottom()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Skips cells without area, such as a missing border or a middle squeezed away,
            // including slightly negative sizes from rounding.
            if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
            Quad q;
            q.rect = {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            q.uv = {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
            q.colour = tint;
            q.texture = texture;
            drawQuad(q);
        }
}

void Renderer2D::pushClip(const Rect2D& rect) {
    // Intersecting with the clip in force means a nested clip can only narrow its parent, and the
    // first one is limited to the screen.
    clips_.push_back(rect.intersect(currentClip()));
}

void Renderer2D::popClip() {
    if (clips_.empty()) {
        Log::warn("Renderer2D::popClip without pushClip");
        return;
    }
    clips_.pop_back();
}

Rect2D Renderer2D::currentClip() const {
    if (clips_.empty()) return Rect2D{0.0f, 0.0f, float(width_), float(height_)};
    return clips_.back();
}

// Only notes the text: it adds no quads, and the record is kept even if the clip hides the text.
void Renderer2D::recordText(const std::string& text, const Rect2D& box, const glm::vec4& colour,
                            float size) {
    texts_.push_back(TextRecord{text, box, colour, size});
}

void Renderer2D::end() {
    // Reset before the early return, so a headless or empty frame reports 0.
    drawCalls_ = 0;
    if (!clips_.empty()) {
        Log::warn("Renderer2D: " + std::to_string(clips_.size()) + " clip(s) left pushed at end");
        clips_.clear();
    }
    if (!gpu_ || batches_.empty()) return;
    Gl& g = *gl_;
    const size_t quads = quadCount();
    // The index pattern is the same for every frame, so the buffer only grows: after a frame of
    // 100 quads, one of 60 reuses it. Quad 1 gets indices 4, 5, 6 and 4, 6, 7.
    if (quads > g.indexQuads) {
        // One shared index list: two triangles per quad, clockwise like the 3D side.
        std::vector<uint32_t> idx;
        idx.reserve(quads * 6);
        for (uint32_t q = 0; q < quads; ++q) {
            const uint32_t b = q * 4;
            idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        }
        // The index buffer binding belongs to the bound vertex array, so this must come first.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(),
                     GL_DYNAMIC_DRAW);
        g.indexQuads = quads;
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glViewport(0, 0, width_, height_);
    // Without a depth test, submission order alone decides what covers what. Culling is off
    // because lines and counter-clockwise pie slices wind the other way.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha uses a source factor of ONE so coverage adds up in the target: 0.5 over 0.5 gives
    // 0.75, where SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.program);
    glUniform2f(g.uScreen, float(width_), float(height_));
    glUniform1i(g.uTex, 0);
    glActiveTexture(GL_TEXTURE0);
    bool scissor = false;
    for (const Batch& b : batches_) {
        glBindTexture(GL_TEXTURE_2D, gpu_->texture(b.texture));
        if (b.clipped) {
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            scissor = true;
            // GL's scissor origin is the bottom-left corner.
            const int x0 = int(std::floor(b.clip.x)), y0 = int(std::floor(b.clip.y));
            // Rounds outwards so partly covered edge pixels stay visible. On a screen 600 high, a
            // clip from y 100 to 150 becomes a scissor at y 450 with height 50. Sizes are held at
            // 0 or more because GL rejects negative ones.
            const int x1 = int(std::ceil(b.clip.right())), y1 = int(std::ceil(b.clip.bottom()));
            glScissor(x0, height_ - y1, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        // The last argument is a byte offset into the index buffer: a batch starting at quad 3
        // begins at index 18, byte 72.
        glDrawElements(GL_TRIANGLES, GLsizei(b.quadCount * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(b.firstQuad * 6 * sizeof(uint32_t)));
        ++drawCalls_;
    }
    // A scissor left on would also cut later clears and draws outside this renderer.
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    gl::checkError("Renderer2D::end");
}

}  // namespace eng
