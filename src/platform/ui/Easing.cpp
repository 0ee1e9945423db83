/*
 * Maps linear progress to a curve value through a switch over closed-form curves. All of them work
 * on t after it is clamped, so out-of-range input gives an end value.
 */
#include "platform/ui/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {
namespace {
// Four parabola arcs that meet at 1: n is d squared, so at t = 1/d the first arc gives 7.5625 /
// 7.5625 = 1 and the second gives 0.25 + 0.75 = 1.
float bounceOut(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1.f / d) return n * t * t;
    if (t < 2.f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float applyEase(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::QuadIn:
            return t * t;
        case Ease::QuadOut:
            return t * (2.f - t);
        case Ease::QuadInOut:
            return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
        case Ease::BackOut: {
            const float s = 1.70158f;
            float u = t - 1.f;
            return 1.f + u * u * ((s + 1.f) * u + s);
        }
        case Ease::ElasticOut: {
            // Without this the end would miss: at t = 1 the formula gives about 1.0005.
            if (t == 0.f || t == 1.f) return t;
            const float p = 0.3f;
            return std::pow(2.f, -10.f * t) *
                       std::sin((t - p / 4.f) * (2.f * std::numbers::pi_v<float>) / p) +
                   1.f;
        }
        case Ease::BounceOut:
            return bounceOut(t);
    }
    return t;
}

}  // namespace eng
