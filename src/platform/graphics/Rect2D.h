#pragma once
// Pixel rectangle of the 2D layer, origin at the top-left, y down.
#include <algorithm>
#include <glm/glm.hpp>

namespace eng {

struct Rect2D {
    float x = 0.0f;  // left edge
    float y = 0.0f;  // top edge
    float w = 0.0f;  // width
    float h = 0.0f;  // height

    // Right edge.
    float right() const { return x + w; }
    // Bottom edge.
    float bottom() const { return y + h; }
    // Centre point.
    glm::vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
    // True when the rectangle covers no area.
    bool empty() const { return w <= 0.0f || h <= 0.0f; }
    // True when the point lies inside (left/top edges inclusive).
    bool contains(const glm::vec2& p) const {
        return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h;
    }
    // Overlapping part of two rectangles (empty when they do not meet).
    Rect2D intersect(const Rect2D& o) const {
        const float l = std::max(x, o.x), t = std::max(y, o.y);
        const float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        return {l, t, std::max(r - l, 0.0f), std::max(b - t, 0.0f)};
    }
    // Whether two rectangles are the same.
    bool operator==(const Rect2D& o) const = default;
};

}  // namespace eng
