/*
 * Draws shapes from signed distance functions. For each pixel centre, fill asks the shape how far
 * away its edge is, turns that into coverage and blends the paint over what is already there.
 * outlined and shadow are fill with a changed distance, so the order of calls is the order of the
 * layers. Colours stay as floats until blitInto rounds them to bytes.
 */
#include "platform/graphics/SpriteCanvas.h"

#include <algorithm>
#include <cmath>

namespace eng::sprite {

float circle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}

float roundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
    // q is measured from the corner of a box shrunk by r, and taking r off at the end grows it
    // back with round corners. With half (1, 1), r = 0.5 and p - c = (2, 0), q is (1.5, -0.5) and
    // the result is 1.5 - 0.5 = 1.
    const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a, ba = b - a;
    // h is the nearest point's place along the segment, held to its ends. a and b must differ, or
    // this divides zero by zero.
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

float polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    // j trails i and starts at the last corner, so the closing edge is included. At least one
    // corner is required.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // The sign flips each time an edge crosses the horizontal ray from p, so an odd number of
        // crossings means inside, whichever way the corners run.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float star5(glm::vec2 p, float r, float rf) {
    const glm::vec2 k1(0.809016994375f, -0.587785252292f), k2(-k1.x, k1.y);
    p.x = std::fabs(p.x);
    // Mirroring the point across the star's axes brings it into one slice, so a single edge stands
    // for all ten.
    p -= 2.0f * std::max(glm::dot(k1, p), 0.0f) * k1;
    p -= 2.0f * std::max(glm::dot(k2, p), 0.0f) * k2;
    p.x = std::fabs(p.x);
    p.y -= r;
    const glm::vec2 ba = rf * glm::vec2(-k1.y, k1.x) - glm::vec2(0, 1);
    const float h = std::clamp(glm::dot(p, ba) / glm::dot(ba, ba), 0.0f, r);
    const float side = p.y * ba.x - p.x * ba.y;
    return glm::length(p - ba * h) * (side < 0.0f ? -1.0f : 1.0f);
}

float heart(glm::vec2 p) {
    p.x = std::fabs(p.x);
    auto dot2 = [](glm::vec2 v) { return glm::dot(v, v); };
    // Beyond the line x + y = 1 the nearest outline is the round lobe, a circle through the notch
    // at (0, 1). Elsewhere it is the notch or the straight diagonal side.
    if (p.y + p.x > 1.0f) return std::sqrt(dot2(p - glm::vec2(0.25f, 0.75f))) - 0.35355339f;
    const float d = std::sqrt(
        std::min(dot2(p - glm::vec2(0.0f, 1.0f)), dot2(p - 0.5f * std::max(p.x + p.y, 0.0f))));
    return d * (p.x - p.y < 0.0f ? -1.0f : 1.0f);
}

glm::vec2 rotate(glm::vec2 p, float degrees) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

Paint vgrad(glm::vec4 top, glm::vec4 bottom, float yTop, float yBottom) {
    return [=](glm::vec2 p) {
        // t is 1 at yTop and 0 at yBottom, with flat colour beyond them; the two must differ.
        const float t = std::clamp((p.y - yBottom) / (yTop - yBottom), 0.0f, 1.0f);
        return glm::mix(bottom, top, t);
    };
}

Paint solid(glm::vec4 c) {
    return [=](glm::vec2) { return c; };
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * size_t(h), glm::vec4(0.0f)) {
    scale_ = float(std::min(w, h)) * 0.5f;
}

void Canvas::fill(const Sdf& sdf, const Paint& paint, float softness) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            // Samples at pixel centres and turns y upwards: on a 64 x 64 canvas pixel (0, 0)
            // becomes (-31.5 / 32, 31.5 / 32).
            const glm::vec2 p((float(x) + 0.5f - float(w_) * 0.5f) / scale_,
                              (float(h_) * 0.5f - float(y) - 0.5f) / scale_);
            const float dPx = sdf(p) * scale_;
            // With softness 1, coverage is 1 half a pixel inside the edge, 0.5 on it and 0 half a
            // pixel outside. Softness must be above zero.
            const float cov = std::clamp(0.5f - dPx / softness, 0.0f, 1.0f);
            if (cov <= 0.0f) continue;
            glm::vec4 src = paint(p);
            src.w *= cov;
            glm::vec4& dst = px_[size_t(y) * size_t(w_) + size_t(x)];
            // Blends source over destination, then divides by the new alpha to keep colours
            // straight: half-covered white on an empty pixel stays white at alpha 0.5 instead of
            // turning grey.
            const float outA = src.w + dst.w * (1.0f - src.w);
            if (outA <= 0.0f) continue;
            const glm::vec3 rgb =
                (glm::vec3(src) * src.w + glm::vec3(dst) * dst.w * (1.0f - src.w)) / outA;
            dst = glm::vec4(rgb, outA);
        }
}

void Canvas::outlined(const Sdf& sdf, const Paint& paint, float px, glm::vec4 outline) {
    const float grow = px / scale_;
    // The grown shape goes down first, so that only its outer px pixels remain visible around an
    // opaque fill.
    fill([&](glm::vec2 p) { return sdf(p) - grow; }, solid(outline));
    fill(sdf, paint);
}

void Canvas::shadow(const Sdf& sdf, glm::vec2 offset, float blurPx, float alpha) {
    // Sampling at p - offset moves the shape by offset; y points up, so a negative y drops the
    // shadow. Call this before filling the shape, or it lands on top.
    fill([&](glm::vec2 p) { return sdf(p - offset); }, solid(rgb(0, 0, 0, alpha)), blurPx);
}

// Overwrites the target instead of blending. The caller must leave room for the whole canvas at
// (ox, oy), as nothing is clipped here.
void Canvas::blitInto(std::vector<uint8_t>& atlas, int atlasW, int ox, int oy) const {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            const glm::vec4 c = glm::clamp(px_[size_t(y) * size_t(w_) + size_t(x)], 0.0f, 1.0f);
            uint8_t* d = &atlas[(size_t(oy + y) * size_t(atlasW) + size_t(ox + x)) * 4];
            d[0] = uint8_t(std::lround(c.x * 255.0f));
            d[1] = uint8_t(std::lround(c.y * 255.0f));
            d[2] = uint8_t(std::lround(c.z * 255.0f));
            d[3] = uint8_t(std::lround(c.w * 255.0f));
        }
}

}  // namespace eng::sprite
