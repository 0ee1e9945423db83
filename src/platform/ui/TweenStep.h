#pragma once
// One step of a tween: after a delay, a value runs from one end to the other over a duration
// with an easing curve; a step may also just wait or call a function.
#include <functional>

#include <glm/glm.hpp>

#include "platform/ui/Easing.h"

namespace eng {

struct TweenStep {
    float duration = 0.f;              // seconds of movement
    float delay = 0.f;                 // seconds before the movement starts
    Ease ease = Ease::Linear;          // easing curve
    std::function<void(float)> apply;  // receives the eased progress (0 at start, 1 at end)
    std::function<void()> onComplete;  // called when the step ends

    // A float from a to b, handed to set.
    static TweenStep floats(float a, float b, float duration, std::function<void(float)> set,
                            Ease ease = Ease::Linear);
    // A 2D vector from a to b.
    static TweenStep vec2s(glm::vec2 a, glm::vec2 b, float duration,
                           std::function<void(glm::vec2)> set, Ease ease = Ease::Linear);
    // A 3D vector from a to b.
    static TweenStep vec3s(glm::vec3 a, glm::vec3 b, float duration,
                           std::function<void(glm::vec3)> set, Ease ease = Ease::Linear);
    // A 4D vector (or RGBA colour) from a to b.
    static TweenStep vec4s(glm::vec4 a, glm::vec4 b, float duration,
                           std::function<void(glm::vec4)> set, Ease ease = Ease::Linear);
    // A colour from a to b (each channel, alpha too).
    static TweenStep colours(glm::vec4 a, glm::vec4 b, float duration,
                             std::function<void(glm::vec4)> set, Ease ease = Ease::Linear);
    // Waits for a number of seconds.
    static TweenStep interval(float seconds);
    // Calls a function.
    static TweenStep call(std::function<void()> fn);

    // Same step with a delay.
    TweenStep withDelay(float seconds) const;
    // Same step with an easing curve.
    TweenStep withEase(Ease e) const;
    // Same step with a completion call.
    TweenStep then(std::function<void()> fn) const;
};

}  // namespace eng
