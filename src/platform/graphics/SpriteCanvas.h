#pragma once
// A toolkit for drawing sprites in code: signed distance shapes in "unit" space (y up, the
// short side of a sprite spans -1..1), paints, and a small software canvas that composites
// them with anti-aliased edges. The sprite atlas draws every sprite with it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng::sprite {

using Sdf = std::function<float(glm::vec2)>;        // distance to a shape, negative inside
using Paint = std::function<glm::vec4(glm::vec2)>;  // straight-alpha colour at a point

// Distance to a circle.
float circle(glm::vec2 p, glm::vec2 c, float r);
// Distance to a box of half size `half` with rounded corners of radius r.
float roundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r);
// Distance to a segment from a to b thickened by r.
float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r);
// Distance to a closed polygon (any winding).
float polygon(glm::vec2 p, const std::vector<glm::vec2>& v);
// Distance to a five-pointed star of outer radius r; rf sets how deep the points cut in.
float star5(glm::vec2 p, float r, float rf);
// Distance to a heart standing on its point at the origin, one unit tall.
float heart(glm::vec2 p);
// A point turned about the origin by degrees (counter-clockwise).
glm::vec2 rotate(glm::vec2 p, float degrees);

// A colour from its parts.
inline glm::vec4 rgb(float r, float g, float b, float a = 1.0f) {
    return {r, g, b, a};
}
// Vertical two-tone shading between y = top and y = bottom.
Paint vgrad(glm::vec4 top, glm::vec4 bottom, float yTop = 1.0f, float yBottom = -1.0f);
// One colour everywhere.
Paint solid(glm::vec4 c);

// A small software canvas composited with straight alpha.
class Canvas {
  public:
    Canvas(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }
    // Pixels per unit: distances in unit space times this are pixels.
    float scale() const { return scale_; }

    // Paints where the shape is, with a one-pixel anti-aliased edge (softness widens it).
    void fill(const Sdf& sdf, const Paint& paint, float softness = 1.0f);
    // Shape with a dark outline of `px` pixels around it.
    void outlined(const Sdf& sdf, const Paint& paint, float px, glm::vec4 outline);
    // Soft drop shadow below the shape.
    void shadow(const Sdf& sdf, glm::vec2 offset, float blurPx, float alpha);
    // Copies the pixels as 8-bit RGBA into an atlas of width atlasW at (ox, oy).
    void blitInto(std::vector<uint8_t>& atlas, int atlasW, int ox, int oy) const;

  private:
    int w_, h_;
    float scale_;
    std::vector<glm::vec4> px_;
};

// One sprite: its name, size in pixels, 9-slice border and how to draw it.
struct SpriteDef {
    std::string name;
    int w = 0, h = 0;
    glm::vec4 border{0.0f};  // 9-slice border in pixels: left, top, right, bottom
    std::function<void(Canvas&)> draw;
};

}  // namespace eng::sprite
