#pragma once
// The tweening library: runs tweens and sequences of tweens each frame (after LateUpdate),
// on game time or real time. A tween with an owner stops, without completing, once its owner
// is destroyed.
//
//   Tweener::get().to(panel, 0.f, 1.f, 0.3f, [g](float a) { g->alpha = a; }, Ease::QuadOut);
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Ref.h"
#include "platform/scene/World.h"
#include "platform/ui/TweenStep.h"

namespace eng {

// Identifies a running tween or sequence; 0 means none.
using TweenId = uint64_t;

class Tweener : public EngineModule {
  public:
    // The tweener of the current world (installed with the standard modules).
    static Tweener& get();

    // Runs a sequence of steps one after the other; onComplete follows the last one.
    TweenId sequence(Object* owner, std::vector<TweenStep> steps, bool unscaled = false,
                     std::function<void()> onComplete = {});
    // Runs one step.
    TweenId play(Object* owner, TweenStep step, bool unscaled = false);
    // Tweens a float, 2D, 3D or 4D vector (colours are 4D) from a to b.
    TweenId to(Object* owner, float a, float b, float duration, std::function<void(float)> set,
               Ease ease = Ease::Linear, bool unscaled = false);
    TweenId to(Object* owner, glm::vec2 a, glm::vec2 b, float duration,
               std::function<void(glm::vec2)> set, Ease ease = Ease::Linear, bool unscaled = false);
    TweenId to(Object* owner, glm::vec3 a, glm::vec3 b, float duration,
               std::function<void(glm::vec3)> set, Ease ease = Ease::Linear, bool unscaled = false);
    TweenId to(Object* owner, glm::vec4 a, glm::vec4 b, float duration,
               std::function<void(glm::vec4)> set, Ease ease = Ease::Linear, bool unscaled = false);
    // Calls fn after a delay.
    TweenId delayedCall(Object* owner, float delay, std::function<void()> fn,
                        bool unscaled = false);

    // Stops a tween without completing it; false when it is not running.
    bool cancel(TweenId id);
    // Stops every tween of an owner; returns how many.
    int cancelAll(const Object* owner);
    // True while the tween runs.
    bool isRunning(TweenId id) const;
    // Number of running tweens.
    size_t running() const;

    // Advances every tween by this frame's time.
    void lateFrame() override;

  private:
    struct Active {
        TweenId id = 0;
        Ref<Object> owner;
        bool hasOwner = false;
        bool unscaled = false;
        std::vector<TweenStep> steps;
        std::function<void()> onComplete;
        size_t current = 0;
        float elapsed = 0.f;
        bool started = false;
        uint64_t createdFrame = 0;
        bool dead = false;
    };
    // Moves one tween on; true when it has finished.
    bool advance(Active& a, float dt);

    std::vector<std::unique_ptr<Active>> tweens_;
    TweenId nextId_ = 1;
};

}  // namespace eng
