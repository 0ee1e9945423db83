/*
 * Builds the step values that a tween plays. Each vector or float factory hides its type inside an
 * apply closure taking eased progress, so whatever runs the step needs no knowledge of the type.
 * The with-style methods return altered copies, so calls can be chained and a step reused.
 */
#include "platform/ui/TweenStep.h"

namespace eng {

namespace {
// A step that moves a value of any interpolable type from a to b.
template <class T>
TweenStep lerpStep(T a, T b, float duration, std::function<void(T)> set, Ease ease) {
    TweenStep s;
    s.duration = duration;
    s.ease = ease;
    // The ends and the setter are captured by value, so the step can outlive the call. Progress is
    // not clamped here: from 10 to 20, 0.25 gives 12.5 and 1.1 gives 21.
    s.apply = [a, b, set = std::move(set)](float t) {
        if (set) set(a + (b - a) * t);
    };
    return s;
}
}  // namespace

TweenStep TweenStep::floats(float a, float b, float duration, std::function<void(float)> set,
                            Ease ease) {
    return lerpStep(a, b, duration, std::move(set), ease);
}

TweenStep TweenStep::vec2s(glm::vec2 a, glm::vec2 b, float duration,
                           std::function<void(glm::vec2)> set, Ease ease) {
    return lerpStep(a, b, duration, std::move(set), ease);
}

TweenStep TweenStep::vec3s(glm::vec3 a, glm::vec3 b, float duration,
                           std::function<void(glm::vec3)> set, Ease ease) {
    return lerpStep(a, b, duration, std::move(set), ease);
}

TweenStep TweenStep::vec4s(glm::vec4 a, glm::vec4 b, float duration,
                           std::function<void(glm::vec4)> set, Ease ease) {
    return lerpStep(a, b, duration, std::move(set), ease);
}

TweenStep TweenStep::colours(glm::vec4 a, glm::vec4 b, float duration,
                             std::function<void(glm::vec4)> set, Ease ease) {
    return vec4s(a, b, duration, std::move(set), ease);
}

TweenStep TweenStep::interval(float seconds) {
    TweenStep s;
    s.duration = seconds;
    return s;
}

// Duration stays 0, which Tweener::advance treats as finished as soon as the delay has passed.
TweenStep TweenStep::call(std::function<void()> fn) {
    TweenStep s;
    s.onComplete = std::move(fn);
    return s;
}

TweenStep TweenStep::withDelay(float seconds) const {
    TweenStep s = *this;
    s.delay = seconds;
    return s;
}

TweenStep TweenStep::withEase(Ease e) const {
    TweenStep s = *this;
    s.ease = e;
    return s;
}

// Replaces an earlier completion call instead of adding to it: call(f).then(g) runs only g.
TweenStep TweenStep::then(std::function<void()> fn) const {
    TweenStep s = *this;
    s.onComplete = std::move(fn);
    return s;
}

}  // namespace eng
