/*
 * Maps between an element's own units and screen pixels through the matrix toScreen, with
 * localRect giving the element's box in its own units. Screen y grows upwards here; topLeftBox and
 * flipBox convert to the top-left origin that drawing uses.
 */
#include "platform/ui/UiFrame.h"

#include <algorithm>
#include <cmath>

namespace eng {

UiFrame UiFrame::root(float screenW, float screenH, float scale) {
    UiFrame f;
    f.toScreen = glm::mat3(scale, 0, 0, 0, scale, 0, 0, 0, 1);
    // A 1920 x 1080 screen at scale 2 gives a root of 960 x 540 units.
    f.localRect = {0.f, 0.f, screenW / scale, screenH / scale};
    return f;
}

glm::vec2 UiFrame::toScreenPoint(const glm::vec2& p) const {
    glm::vec3 s = toScreen * glm::vec3(p, 1.f);
    return {s.x, s.y};
}

glm::vec2 UiFrame::toLocalPoint(const glm::vec2& p) const {
    glm::vec3 l = glm::inverse(toScreen) * glm::vec3(p, 1.f);
    return {l.x, l.y};
}

glm::vec2 UiFrame::toLocalVector(const glm::vec2& v) const {
    // The zero leaves out the translation, so a drag distance converts the same way anywhere on
    // screen.
    glm::vec3 l = glm::inverse(toScreen) * glm::vec3(v, 0.f);
    return {l.x, l.y};
}

bool UiFrame::contains(const glm::vec2& p) const {
    // An element scaled to nothing has no inverse matrix, so it contains no point.
    if (std::abs(glm::determinant(toScreen)) < 1e-12f) return false;
    glm::vec2 l = toLocalPoint(p);
    return l.x >= localRect.x && l.y >= localRect.y && l.x <= localRect.x + localRect.z &&
           l.y <= localRect.y + localRect.w;
}

glm::vec2 UiFrame::screenCenter() const {
    return toScreenPoint({localRect.x + localRect.z * 0.5f, localRect.y + localRect.w * 0.5f});
}

glm::vec4 UiFrame::screenBounds() const {
    glm::vec2 c[4] = {
        toScreenPoint({localRect.x, localRect.y}),
        toScreenPoint({localRect.x + localRect.z, localRect.y}),
        toScreenPoint({localRect.x, localRect.y + localRect.w}),
        toScreenPoint({localRect.x + localRect.z, localRect.y + localRect.w}),
    };
    glm::vec2 lo = c[0], hi = c[0];
    for (const auto& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 UiFrame::scale() const {
    // The first two columns are the images of the unit axes, so their lengths are the scale even
    // under rotation.
    return {glm::length(glm::vec2(toScreen[0])), glm::length(glm::vec2(toScreen[1]))};
}

float UiFrame::rotationDeg() const {
    return glm::degrees(std::atan2(toScreen[0][1], toScreen[0][0]));
}

glm::vec4 UiFrame::topLeftBox(float screenH) const {
    glm::vec2 c = screenCenter();
    glm::vec2 s = scale();
    float w = localRect.z * s.x, h = localRect.w * s.y;
    // The box is unrotated about the centre. With screenH 1080, centre y 100 and height 40, its
    // top is 960.
    return {c.x - w * 0.5f, screenH - c.y - h * 0.5f, w, h};
}

glm::vec4 flipBox(const glm::vec4& b, float screenH) {
    return {b.x, screenH - b.y - b.w, b.z, b.w};
}

glm::vec4 intersectBoxes(const glm::vec4& a, const glm::vec4& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
    // Disjoint boxes give size zero, not a negative width, which a clip would read as no clipping.
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

}  // namespace eng
