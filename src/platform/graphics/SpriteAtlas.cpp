#include "platform/graphics/SpriteAtlas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/constants.hpp>

#include "platform/os/Log.h"

namespace eng {
namespace {

// --- signed distance shapes in "unit" space: y up, the short side of a sprite spans -1..1 ---
using Sdf = std::function<float(glm::vec2)>;
using Paint = std::function<glm::vec4(glm::vec2)>;

float circle(glm::vec2 p, glm::vec2 c, float r) {
    return glm::length(p - c) - r;
}

float roundBox(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
    const glm::vec2 q = glm::abs(p - c) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

float polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const glm::vec2 e = v[j] - v[i], w = p - v[i];
        const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float star5(glm::vec2 p, float r, float rf) {
    const glm::vec2 k1(0.809016994375f, -0.587785252292f), k2(-k1.x, k1.y);
    p.x = std::fabs(p.x);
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
    if (p.y + p.x > 1.0f) return std::sqrt(dot2(p - glm::vec2(0.25f, 0.75f))) - 0.35355339f;
    const float d = std::sqrt(
        std::min(dot2(p - glm::vec2(0.0f, 1.0f)), dot2(p - 0.5f * std::max(p.x + p.y, 0.0f))));
    return d * (p.x - p.y < 0.0f ? -1.0f : 1.0f);
}

glm::vec2 rotate(glm::vec2 p, float degrees) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

glm::vec4 rgb(float r, float g, float b, float a = 1.0f) {
    return {r, g, b, a};
}

// Vertical two-tone shading between y = top and y = bottom.
Paint vgrad(glm::vec4 top, glm::vec4 bottom, float yTop = 1.0f, float yBottom = -1.0f) {
    return [=](glm::vec2 p) {
        const float t = std::clamp((p.y - yBottom) / (yTop - yBottom), 0.0f, 1.0f);
        return glm::mix(bottom, top, t);
    };
}

Paint solid(glm::vec4 c) {
    return [=](glm::vec2) { return c; };
}

// A small software canvas composited with straight alpha.
class Canvas {
  public:
    Canvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * size_t(h), glm::vec4(0.0f)) {
        scale_ = float(std::min(w, h)) * 0.5f;
    }
    int width() const { return w_; }
    int height() const { return h_; }
    // Pixels per unit: distances in unit space times this are pixels.
    float scale() const { return scale_; }

    // Paints where the shape is, with a one-pixel anti-aliased edge (softness widens it).
    void fill(const Sdf& sdf, const Paint& paint, float softness = 1.0f) {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                const glm::vec2 p((float(x) + 0.5f - float(w_) * 0.5f) / scale_,
                                  (float(h_) * 0.5f - float(y) - 0.5f) / scale_);
                const float dPx = sdf(p) * scale_;
                const float cov = std::clamp(0.5f - dPx / softness, 0.0f, 1.0f);
                if (cov <= 0.0f) continue;
                glm::vec4 src = paint(p);
                src.w *= cov;
                glm::vec4& dst = px_[size_t(y) * size_t(w_) + size_t(x)];
                const float outA = src.w + dst.w * (1.0f - src.w);
                if (outA <= 0.0f) continue;
                const glm::vec3 rgb =
                    (glm::vec3(src) * src.w + glm::vec3(dst) * dst.w * (1.0f - src.w)) / outA;
                dst = glm::vec4(rgb, outA);
            }
    }
    // Shape with a dark outline of `px` pixels around it.
    void outlined(const Sdf& sdf, const Paint& paint, float px, glm::vec4 outline) {
        const float grow = px / scale_;
        fill([&](glm::vec2 p) { return sdf(p) - grow; }, solid(outline));
        fill(sdf, paint);
    }
    // Soft drop shadow below the shape.
    void shadow(const Sdf& sdf, glm::vec2 offset, float blurPx, float alpha) {
        fill([&](glm::vec2 p) { return sdf(p - offset); }, solid(rgb(0, 0, 0, alpha)), blurPx);
    }
    void blitInto(std::vector<uint8_t>& atlas, int atlasW, int ox, int oy) const {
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

  private:
    int w_, h_;
    float scale_;
    std::vector<glm::vec4> px_;
};

struct SpriteDef {
    std::string name;
    int w, h;
    glm::vec4 border;  // 9-slice border in pixels
    std::function<void(Canvas&)> draw;
};

// Tintable white icons: white face, soft grey underside, dark rim so they read on any
// background.
const glm::vec4 kIconOutline = rgb(0.05f, 0.07f, 0.10f, 0.55f);
Paint whiteFace() {
    return vgrad(rgb(1, 1, 1), rgb(0.80f, 0.83f, 0.87f), 0.8f, -0.8f);
}

void whiteIcon(Canvas& c, const Sdf& sdf) {
    c.shadow(sdf, glm::vec2(0.0f, -0.06f), 3.0f, 0.25f);
    c.outlined(sdf, whiteFace(), 2.5f, kIconOutline);
}

std::vector<SpriteDef> definitions() {
    std::vector<SpriteDef> d;
    const float kPanelR = 0.5f;  // corner radius of a 64 px panel, in units (16 px)
    d.push_back({"white", 8, 8, glm::vec4(0.0f),
                 [](Canvas& c) { c.fill([](glm::vec2) { return -10.0f; }, solid(rgb(1, 1, 1))); }});
    d.push_back({"panel", 64, 64, glm::vec4(20.0f), [=](Canvas& c) {
                     auto box = [=](glm::vec2 p) {
                         return roundBox(p, {0, 0}, {0.97f, 0.97f}, kPanelR);
                     };
                     c.fill(box, solid(rgb(0.62f, 0.66f, 0.72f)));  // rim
                     c.fill([=](glm::vec2 p) { return box(p) + 0.07f; },
                            vgrad(rgb(1, 1, 1), rgb(0.90f, 0.92f, 0.95f), 0.9f, -0.9f));
                 }});
    d.push_back({"button", 128, 64, glm::vec4(24.0f, 20.0f, 24.0f, 24.0f), [](Canvas& c) {
                     // A face sitting on a darker lip: reads as a raised key.
                     const float r = 0.6f;
                     c.fill(
                         [=](glm::vec2 p) {
                             return roundBox(p, {0, -0.06f}, {1.95f, 0.92f}, r);
                         },
                         solid(rgb(0.58f, 0.61f, 0.66f)));
                     c.fill(
                         [=](glm::vec2 p) {
                             return roundBox(p, {0, 0.08f}, {1.92f, 0.82f}, r - 0.03f);
                         },
                         vgrad(rgb(1, 1, 1), rgb(0.86f, 0.88f, 0.92f), 0.9f, -0.7f));
                     c.fill(
                         [=](glm::vec2 p) {
                             return std::max(roundBox(p, {0, 0.08f}, {1.80f, 0.70f}, r - 0.1f),
                                             -p.y + 0.25f);
                         },
                         solid(rgb(1, 1, 1, 0.35f)));
                 }});
    d.push_back({"circle", 64, 64, glm::vec4(0.0f), [](Canvas& c) {
                     c.fill(
                         [](glm::vec2 p) {
                             return circle(p, {0, 0}, 0.96f);
                         },
                         vgrad(rgb(1, 1, 1), rgb(0.88f, 0.90f, 0.93f)));
                 }});
    d.push_back({"ring", 64, 64, glm::vec4(0.0f), [](Canvas& c) {
                     c.fill(
                         [](glm::vec2 p) {
                             return std::fabs(circle(p, {0, 0}, 0.86f)) - 0.1f;
                         },
                         solid(rgb(1, 1, 1)));
                 }});
    d.push_back({"soft_circle", 64, 64, glm::vec4(0.0f), [](Canvas& c) {
                     c.fill(
                         [](glm::vec2 p) {
                             return circle(p, {0, 0}, 0.45f);
                         },
                         solid(rgb(1, 1, 1)), 16.0f);
                 }});
    d.push_back(
        {"coin", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
             auto outer = [](glm::vec2 p) { return circle(p, {0, 0}, 0.86f); };
             c.shadow(outer, {0.0f, -0.06f}, 3.0f, 0.3f);
             c.outlined(outer, vgrad(rgb(0.93f, 0.66f, 0.14f), rgb(0.70f, 0.42f, 0.05f)), 2.0f,
                        rgb(0.35f, 0.2f, 0.02f, 0.9f));
             c.fill(
                 [](glm::vec2 p) {
                     return circle(p, {0, 0}, 0.66f);
                 },
                 vgrad(rgb(1.0f, 0.90f, 0.45f), rgb(0.95f, 0.66f, 0.15f)));
             c.fill(
                 [](glm::vec2 p) { return star5(p * 1.0f - glm::vec2(0, -0.04f), 0.42f, 0.45f); },
                 vgrad(rgb(0.86f, 0.56f, 0.08f), rgb(0.72f, 0.42f, 0.04f)));
             // Shine crescent at the top-left.
             c.fill(
                 [](glm::vec2 p) {
                     return std::max(std::fabs(circle(p, {0, 0}, 0.76f)) - 0.035f,
                                     0.35f - (p.y - p.x) * 0.7f);
                 },
                 solid(rgb(1, 1, 1, 0.6f)));
         }});
    d.push_back(
        {"missile", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
             // Drawn along +X, then the frame is turned so it flies up and to the right.
             auto local = [](glm::vec2 p) { return rotate(p, -45.0f); };
             auto body = [=](glm::vec2 p) {
                 const glm::vec2 q = local(p);
                 return roundBox(q, {-0.05f, 0.0f}, {0.52f, 0.15f}, 0.08f);
             };
             auto nose = [=](glm::vec2 p) {
                 const glm::vec2 q = local(p);
                 return polygon(q, {{0.40f, -0.15f}, {0.90f, 0.0f}, {0.40f, 0.15f}}) - 0.01f;
             };
             auto fins = [=](glm::vec2 p) {
                 glm::vec2 q = local(p);
                 q.y = std::fabs(q.y);
                 return polygon(q,
                                {{-0.58f, 0.1f}, {-0.28f, 0.1f}, {-0.6f, 0.42f}, {-0.74f, 0.42f}});
             };
             auto flame = [=](glm::vec2 p) {
                 const glm::vec2 q = local(p);
                 return polygon(q, {{-0.56f, -0.1f}, {-0.56f, 0.1f}, {-0.95f, 0.0f}});
             };
             auto all = [=](glm::vec2 p) { return std::min({body(p), nose(p), fins(p)}); };
             c.shadow(all, {0.0f, -0.06f}, 3.0f, 0.3f);
             c.fill(flame, vgrad(rgb(1.0f, 0.85f, 0.3f), rgb(1.0f, 0.45f, 0.1f), 0.0f, -0.9f),
                    2.0f);
             c.fill([=](glm::vec2 p) { return all(p) - 0.05f; }, solid(kIconOutline));
             c.fill(fins, vgrad(rgb(0.75f, 0.2f, 0.16f), rgb(0.5f, 0.1f, 0.08f)));
             c.fill(body, [=](glm::vec2 p) {
                 return local(p).y > 0.0f ? rgb(0.95f, 0.96f, 0.97f) : rgb(0.72f, 0.75f, 0.8f);
             });
             c.fill(nose, [=](glm::vec2 p) {
                 return local(p).y > 0.0f ? rgb(0.92f, 0.28f, 0.22f) : rgb(0.7f, 0.14f, 0.1f);
             });
         }});
    d.push_back(
        {"airstrike", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
             auto plane = [](glm::vec2 p) {
                 const float fuselage = segment(p, {0, -0.72f}, {0, 0.72f}, 0.13f);
                 const float wings =
                     polygon({std::fabs(p.x), p.y},
                             {{0.0f, 0.38f}, {0.9f, -0.1f}, {0.9f, -0.26f}, {0.0f, -0.08f}});
                 const float tail =
                     polygon({std::fabs(p.x), p.y},
                             {{0.0f, -0.45f}, {0.38f, -0.74f}, {0.38f, -0.86f}, {0.0f, -0.74f}});
                 return std::min({fuselage, wings, tail});
             };
             c.shadow(plane, {0.05f, -0.08f}, 4.0f, 0.3f);
             c.outlined(
                 plane,
                 [](glm::vec2 p) {
                     return p.x < 0.0f ? rgb(0.62f, 0.68f, 0.56f) : rgb(0.44f, 0.50f, 0.40f);
                 },
                 2.5f, kIconOutline);
             c.fill(
                 [](glm::vec2 p) {
                     return segment(p, {0, 0.25f}, {0, 0.5f}, 0.06f);
                 },
                 solid(rgb(0.2f, 0.28f, 0.35f)));
         }});
    d.push_back(
        {"medipack", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
             auto handle = [](glm::vec2 p) {
                 return std::max(roundBox(p, {0, 0.55f}, {0.32f, 0.2f}, 0.1f),
                                 -roundBox(p, {0, 0.5f}, {0.18f, 0.1f}, 0.04f));
             };
             auto box = [](glm::vec2 p) { return roundBox(p, {0, -0.12f}, {0.82f, 0.6f}, 0.16f); };
             auto all = [=](glm::vec2 p) { return std::min(box(p), handle(p)); };
             c.shadow(all, {0.0f, -0.06f}, 3.0f, 0.3f);
             c.outlined(all, vgrad(rgb(1, 1, 1), rgb(0.80f, 0.83f, 0.86f), 0.5f, -0.7f), 2.5f,
                        kIconOutline);
             auto cross = [](glm::vec2 p) {
                 return std::min(roundBox(p, {0, -0.12f}, {0.38f, 0.13f}, 0.03f),
                                 roundBox(p, {0, -0.12f}, {0.13f, 0.38f}, 0.03f));
             };
             c.fill(cross, vgrad(rgb(0.95f, 0.22f, 0.2f), rgb(0.72f, 0.08f, 0.08f), 0.25f, -0.5f));
         }});
    d.push_back({"armour", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
                     const std::vector<glm::vec2> pts = {
                         {-0.72f, 0.74f}, {0.72f, 0.74f},   {0.72f, 0.1f}, {0.48f, -0.42f},
                         {0.0f, -0.84f},  {-0.48f, -0.42f}, {-0.72f, 0.1f}};
                     auto shield = [=](glm::vec2 p) { return polygon(p, pts) - 0.04f; };
                     auto inner = [=](glm::vec2 p) {
                         return polygon(p / 0.72f, pts) * 0.72f + 0.0f;
                     };
                     c.shadow(shield, {0.0f, -0.06f}, 3.0f, 0.3f);
                     c.outlined(shield, solid(rgb(0.2f, 0.34f, 0.6f)), 2.5f, kIconOutline);
                     c.fill(inner, [](glm::vec2 p) {
                         return p.x < 0.0f ? rgb(0.45f, 0.66f, 0.95f) : rgb(0.28f, 0.48f, 0.8f);
                     });
                     // Thin bright bevel just inside the rim.
                     c.fill([=](glm::vec2 p) { return std::fabs(inner(p) + 0.03f) - 0.012f; },
                            solid(rgb(1, 1, 1, 0.35f)));
                 }});
    d.push_back(
        {"grenade", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
             auto body = [](glm::vec2 p) {
                 glm::vec2 q = p - glm::vec2(0.0f, -0.22f);
                 q.y /= 1.1f;
                 return (glm::length(q) - 0.6f) * 0.95f;
             };
             auto cap = [](glm::vec2 p) { return roundBox(p, {0, 0.47f}, {0.22f, 0.14f}, 0.04f); };
             auto lever = [](glm::vec2 p) {
                 return segment(p, {0.12f, 0.56f}, {0.5f, 0.22f}, 0.065f);
             };
             auto pin = [](glm::vec2 p) {
                 return std::fabs(circle(p, {-0.36f, 0.62f}, 0.17f)) - 0.045f;
             };
             auto all = [=](glm::vec2 p) { return std::min({body(p), cap(p), lever(p), pin(p)}); };
             c.shadow(all, {0.0f, -0.06f}, 3.0f, 0.3f);
             c.fill([=](glm::vec2 p) { return all(p) - 0.04f; }, solid(kIconOutline));
             c.fill(pin, solid(rgb(0.85f, 0.86f, 0.88f)));
             c.fill(body, [](glm::vec2 p) {
                 return p.x < -0.05f ? rgb(0.50f, 0.64f, 0.30f) : rgb(0.34f, 0.47f, 0.20f);
             });
             c.fill(
                 [=](glm::vec2 p) {
                     return std::max(body(p) + 0.05f, std::min(std::fabs(p.y + 0.22f) - 0.03f,
                                                               std::fabs(p.x) - 0.03f));
                 },
                 solid(rgb(0.16f, 0.24f, 0.1f, 0.8f)));
             c.fill(cap, vgrad(rgb(0.8f, 0.82f, 0.85f), rgb(0.55f, 0.58f, 0.62f), 0.6f, 0.33f));
             c.fill(lever, vgrad(rgb(0.8f, 0.82f, 0.85f), rgb(0.55f, 0.58f, 0.62f), 0.6f, 0.2f));
         }});
    d.push_back(
        {"lock", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
             auto shackle = [](glm::vec2 p) {
                 const float arc =
                     std::max(std::fabs(circle(p, {0, 0.28f}, 0.36f)) - 0.1f, -(p.y - 0.28f));
                 const float legs = std::min(segment(p, {-0.36f, 0.28f}, {-0.36f, -0.1f}, 0.1f),
                                             segment(p, {0.36f, 0.28f}, {0.36f, -0.1f}, 0.1f));
                 return std::min(arc, legs);
             };
             auto body = [](glm::vec2 p) { return roundBox(p, {0, -0.3f}, {0.64f, 0.5f}, 0.12f); };
             auto all = [=](glm::vec2 p) { return std::min(shackle(p), body(p)); };
             c.shadow(all, {0.0f, -0.06f}, 3.0f, 0.3f);
             c.fill([=](glm::vec2 p) { return all(p) - 0.04f; }, solid(kIconOutline));
             c.fill(shackle, [](glm::vec2 p) {
                 return p.x < 0.0f ? rgb(0.86f, 0.88f, 0.9f) : rgb(0.62f, 0.65f, 0.7f);
             });
             c.fill(body, vgrad(rgb(1.0f, 0.82f, 0.3f), rgb(0.85f, 0.55f, 0.1f), 0.2f, -0.8f));
             c.fill(
                 [](glm::vec2 p) {
                     return std::min(circle(p, {0, -0.2f}, 0.12f), polygon(p, {{-0.07f, -0.22f},
                                                                               {0.07f, -0.22f},
                                                                               {0.1f, -0.55f},
                                                                               {-0.1f, -0.55f}}));
                 },
                 solid(rgb(0.35f, 0.2f, 0.05f)));
         }});
    d.push_back({"star", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
                     auto s = [](glm::vec2 p) {
                         return star5(p - glm::vec2(0, -0.06f), 0.9f, 0.45f) + 0.0f;
                     };
                     c.shadow(s, {0.0f, -0.06f}, 3.0f, 0.3f);
                     c.outlined(
                         s,
                         [](glm::vec2 p) {
                             return p.x < 0.0f ? rgb(1.0f, 0.88f, 0.3f) : rgb(0.98f, 0.70f, 0.12f);
                         },
                         2.5f, rgb(0.45f, 0.25f, 0.02f, 0.8f));
                 }});
    d.push_back({"heart", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
                     auto h = [](glm::vec2 p) {
                         const float s = 1.45f;
                         return heart((p - glm::vec2(0, -0.78f)) / s) * s;
                     };
                     c.shadow(h, {0.0f, -0.06f}, 3.0f, 0.3f);
                     c.outlined(
                         h, vgrad(rgb(1.0f, 0.38f, 0.42f), rgb(0.78f, 0.08f, 0.16f), 0.7f, -0.7f),
                         2.5f, rgb(0.3f, 0.02f, 0.05f, 0.7f));
                     c.fill(
                         [](glm::vec2 p) {
                             glm::vec2 q = rotate(p - glm::vec2(-0.36f, 0.36f), 35.0f);
                             q.x /= 0.55f;
                             return (glm::length(q) - 0.16f) * 0.55f;
                         },
                         solid(rgb(1, 1, 1, 0.6f)));
                 }});
    d.push_back({"arrow", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
                     whiteIcon(c, [](glm::vec2 p) {
                         return std::min(
                             roundBox(p, {-0.28f, 0}, {0.48f, 0.17f}, 0.06f),
                             polygon(p, {{0.08f, 0.6f}, {0.82f, 0.0f}, {0.08f, -0.6f}}) - 0.04f);
                     });
                 }});
    d.push_back({"crosshair", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
                     auto ch = [](glm::vec2 p) {
                         const float ring = std::fabs(circle(p, {0, 0}, 0.55f)) - 0.055f;
                         const glm::vec2 a = glm::abs(p);
                         const float ticks = std::min(segment(a, {0.28f, 0}, {0.88f, 0}, 0.05f),
                                                      segment(a, {0, 0.28f}, {0, 0.88f}, 0.05f));
                         return std::min({ring, ticks, circle(p, {0, 0}, 0.07f)});
                     };
                     c.outlined(ch, solid(rgb(1, 1, 1)), 2.0f, kIconOutline);
                 }});
    d.push_back({"pause", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
                     whiteIcon(c, [](glm::vec2 p) {
                         return std::min(roundBox(p, {-0.3f, 0}, {0.17f, 0.66f}, 0.08f),
                                         roundBox(p, {0.3f, 0}, {0.17f, 0.66f}, 0.08f));
                     });
                 }});
    d.push_back({"gear", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
                     whiteIcon(c, [](glm::vec2 p) {
                         const float sector = glm::two_pi<float>() / 8.0f;
                         const float a = std::atan2(p.y, p.x);
                         const float snapped = std::round(a / sector) * sector;
                         const glm::vec2 q = rotate(p, -glm::degrees(snapped));
                         const float teeth = roundBox(q, {0.68f, 0}, {0.2f, 0.14f}, 0.04f);
                         const float wheel = std::min(circle(p, {0, 0}, 0.6f), teeth);
                         return std::max(wheel, -circle(p, {0, 0}, 0.24f));
                     });
                 }});
    d.push_back({"home", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
                     whiteIcon(c, [](glm::vec2 p) {
                         const float roof =
                             polygon(p, {{0.0f, 0.82f}, {0.88f, 0.02f}, {-0.88f, 0.02f}}) - 0.03f;
                         const float walls = roundBox(p, {0, -0.35f}, {0.58f, 0.45f}, 0.05f);
                         const float door = roundBox(p, {0, -0.52f}, {0.16f, 0.3f}, 0.04f);
                         return std::max(std::min(roof, walls), -door);
                     });
                 }});
    d.push_back({"replay", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
                     whiteIcon(c, [](glm::vec2 p) {
                         const float a = glm::degrees(std::atan2(p.y, p.x));
                         // Ring open between 60 and 110 degrees; head at the open end.
                         float ring = std::fabs(circle(p, {0, 0}, 0.56f)) - 0.13f;
                         if (a > 55.0f && a < 115.0f)
                             ring = std::max(ring, 0.05f + std::min(a - 55.0f, 115.0f - a) * 0.01f);
                         const float head =
                             polygon(p, {{0.06f, 0.92f}, {0.06f, 0.2f}, {0.48f, 0.56f}}) - 0.03f;
                         return std::min(ring, head);
                     });
                 }});
    d.push_back(
        {"play", 96, 96, glm::vec4(0.0f), [](Canvas& c) {
             whiteIcon(c, [](glm::vec2 p) {
                 return polygon(p, {{-0.46f, 0.7f}, {0.74f, 0.0f}, {-0.46f, -0.7f}}) - 0.08f;
             });
         }});
    return d;
}

}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::createDefault() {
    const std::vector<SpriteDef> defs = definitions();
    // Shelf packing with transparent padding so filtering never bleeds between sprites.
    const int pad = 4, atlasW = 1024;
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = pad, y = pad, shelf = 0;
    for (const SpriteDef& d : defs) {
        if (x + d.w + pad > atlasW) {
            x = pad;
            y += shelf + pad * 2;
            shelf = 0;
        }
        places.push_back({x, y});
        x += d.w + pad * 2;
        shelf = std::max(shelf, d.h);
    }
    int atlasH = 1;
    while (atlasH < y + shelf + pad) atlasH *= 2;
    std::vector<uint8_t> pixels(size_t(atlasW) * size_t(atlasH) * 4, 0);
    auto atlas = std::shared_ptr<SpriteAtlas>(new SpriteAtlas());
    for (size_t i = 0; i < defs.size(); ++i) {
        const SpriteDef& d = defs[i];
        Canvas canvas(d.w, d.h);
        d.draw(canvas);
        canvas.blitInto(pixels, atlasW, places[i].x, places[i].y);
        SpriteRect r;
        r.uv = {float(places[i].x) / float(atlasW), float(places[i].y) / float(atlasH),
                float(d.w) / float(atlasW), float(d.h) / float(atlasH)};
        r.size = glm::vec2(float(d.w), float(d.h));
        r.border = d.border;
        r.valid = true;
        atlas->sprites_[d.name] = r;
    }
    atlas->texture_ = std::make_shared<Texture>(atlasW, atlasH, pixels.data(),
                                                Texture::Filter::Linear, Texture::Wrap::Clamp);
    atlas->texture_->setMipmaps(true);
    return atlas;
}

const SpriteRect& SpriteAtlas::get(const std::string& name) const {
    static const SpriteRect kMissing;
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    if (!warned_[name]) {
        warned_[name] = true;
        Log::warn("sprite '" + name + "' is not in the atlas");
    }
    return kMissing;
}

bool SpriteAtlas::has(const std::string& name) const {
    return sprites_.count(name) != 0;
}

std::vector<std::string> SpriteAtlas::names() const {
    std::vector<std::string> out;
    for (const auto& [name, r] : sprites_) out.push_back(name);
    return out;
}

}  // namespace eng
