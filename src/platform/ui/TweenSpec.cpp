/*
 * Builds descriptions of tweens; nothing runs here. The value factories wrap the end values and a
 * setter in an apply closure over t, while interval and call fill in only a duration or a
 * callback. The modifiers return changed copies, so one spec can serve as a template for several.
 */
#include "platform/ui/TweenSpec.h"

namespace eng {

TweenSpec TweenSpec::floats(float a, float b, float duration, std::function<void(float)> set,
                            Ease ease) {
    TweenSpec s;
    s.duration = duration;
    s.ease = ease;
    // The ends are captured by value, so later changes to their source don't matter. t isn't
    // clamped: 10 to 20 at t = 1.1 sets 21. An empty setter is skipped.
    s.apply = [a, b, set = std::move(set)](float t) {
        if (set) set(a + (b - a) * t);
    };
    return s;
}

TweenSpec TweenSpec::vec2s(glm::vec2 a, glm::vec2 b, float duration,
                           std::function<void(glm::vec2)> set, Ease ease) {
    TweenSpec s;
    s.duration = duration;
    s.ease = ease;
    s.apply = [a, b, set = std::move(set)](float t) {
        if (set) set(a + (b - a) * t);
    };
    return s;
}

TweenSpec TweenSpec::vec3s(glm::vec3 a, glm::vec3 b, float duration,
                           std::function<void(glm::vec3)> set, Ease ease) {
    TweenSpec s;
    s.duration = duration;
    s.ease = ease;
    s.apply = [a, b, set = std::move(set)](float t) {
        if (set) set(a + (b - a) * t);
    };
    return s;
}

TweenSpec TweenSpec::vec4s(glm::vec4 a, glm::vec4 b, float duration,
                           std::function<void(glm::vec4)> set, Ease ease) {
    TweenSpec s;
    s.duration = duration;
    s.ease = ease;
    s.apply = [a, b, set = std::move(set)](float t) {
        if (set) set(a + (b - a) * t);
    };
    return s;
}

TweenSpec TweenSpec::colours(glm::vec4 a, glm::vec4 b, float duration,
                             std::function<void(glm::vec4)> set, Ease ease) {
    return vec4s(a, b, duration, std::move(set), ease);
}

TweenSpec TweenSpec::interval(float seconds) {
    TweenSpec s;
    s.duration = seconds;
    return s;
}

TweenSpec TweenSpec::call(std::function<void()> fn) {
    TweenSpec s;
    s.onComplete = std::move(fn);
    return s;
}

TweenSpec TweenSpec::withDelay(float seconds) const {
    TweenSpec s = *this;
    s.delay = seconds;
    return s;
}

TweenSpec TweenSpec::withEase(Ease e) const {
    TweenSpec s = *this;
    s.ease = e;
    return s;
}

TweenSpec TweenSpec::then(std::function<void()> fn) const {
    TweenSpec s = *this;
    // Replaces an onComplete set earlier, such as the one from call(); the two aren't chained.
    s.onComplete = std::move(fn);
    return s;
}

}  // namespace eng
