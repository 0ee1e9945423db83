/*
 * Queues sequences of steps and moves them on once per frame. The shorter entry points all wrap
 * one step and end in sequence(), which stores an entry in tweens_. lateFrame() picks each entry's
 * clock and passes the time to advance(), which runs setters and call-backs. Stopping or finishing
 * only marks an entry dead; entries are removed after the loop, so call-backs may cancel or add
 * tweens while it runs.
 */
#include "platform/ui/Tweener.h"

#include <algorithm>

namespace eng {

Tweener& Tweener::get() {
    return World::current().requireModule<Tweener>("tweens");
}

TweenId Tweener::sequence(Object* owner, std::vector<TweenStep> steps, bool unscaled,
                          std::function<void()> onComplete) {
    auto a = std::make_unique<Active>();
    a->id = nextId_++;
    a->owner = Ref<Object>(owner);
    // Remembered apart from the reference, so a destroyed owner can be told from a tween that had
    // none.
    a->hasOwner = owner != nullptr;
    a->unscaled = unscaled;
    a->steps = std::move(steps);
    a->onComplete = std::move(onComplete);
    a->createdFrame = World::current().time().frameCount;
    TweenId id = a->id;
    tweens_.push_back(std::move(a));
    return id;
}

TweenId Tweener::play(Object* owner, TweenStep step, bool unscaled) {
    std::vector<TweenStep> v;
    v.push_back(std::move(step));
    return sequence(owner, std::move(v), unscaled);
}

TweenId Tweener::to(Object* owner, float a, float b, float d, std::function<void(float)> set,
                    Ease e, bool unscaled) {
    return play(owner, TweenStep::floats(a, b, d, std::move(set), e), unscaled);
}
TweenId Tweener::to(Object* owner, glm::vec2 a, glm::vec2 b, float d,
                    std::function<void(glm::vec2)> set, Ease e, bool unscaled) {
    return play(owner, TweenStep::vec2s(a, b, d, std::move(set), e), unscaled);
}
TweenId Tweener::to(Object* owner, glm::vec3 a, glm::vec3 b, float d,
                    std::function<void(glm::vec3)> set, Ease e, bool unscaled) {
    return play(owner, TweenStep::vec3s(a, b, d, std::move(set), e), unscaled);
}
TweenId Tweener::to(Object* owner, glm::vec4 a, glm::vec4 b, float d,
                    std::function<void(glm::vec4)> set, Ease e, bool unscaled) {
    return play(owner, TweenStep::vec4s(a, b, d, std::move(set), e), unscaled);
}

TweenId Tweener::delayedCall(Object* owner, float delay, std::function<void()> fn, bool unscaled) {
    return play(owner, TweenStep::call(std::move(fn)).withDelay(delay), unscaled);
}

bool Tweener::cancel(TweenId id) {
    for (auto& a : tweens_) {
        if (a->id == id && !a->dead) {
            a->dead = true;
            return true;
        }
    }
    return false;
}

int Tweener::cancelAll(const Object* owner) {
    int n = 0;
    for (auto& a : tweens_) {
        // The hasOwner test keeps ownerless tweens out, even when the argument is null.
        if (!a->dead && a->hasOwner && a->owner.get() == owner) {
            a->dead = true;
            ++n;
        }
    }
    return n;
}

// Still true inside the tween's own final onComplete, because lateFrame marks it dead only after
// advance returns.
bool Tweener::isRunning(TweenId id) const {
    for (const auto& a : tweens_)
        if (a->id == id) return !a->dead;
    return false;
}

size_t Tweener::running() const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(),
                                [](const std::unique_ptr<Active>& a) { return !a->dead; }));
}

bool Tweener::advance(Active& a, float dt) {
    // Elapsed time is counted from the start of the current step, its delay included.
    a.elapsed += dt;
    // One tick can finish several steps. With steps of 0.2 and 0.3 seconds and a tick of 0.25, the
    // first ends, 0.05 is carried over and the second is applied at about 0.17.
    while (a.current < a.steps.size()) {
        TweenStep& s = a.steps[a.current];
        // The small tolerance keeps float rounding from costing an extra frame.
        if (a.elapsed + 1e-6f < s.delay) return false;
        // A step without duration counts as complete, which also avoids dividing by zero.
        float t = s.duration > 0.f ? (a.elapsed - s.delay) / s.duration : 1.f;
        if (t < 1.f - 1e-6f) {
            if (s.apply) s.apply(applyEase(s.ease, t));
            return false;
        }
        // The step ends: exact end value, then its call-back; the rest of the time goes on.
        if (s.apply) s.apply(applyEase(s.ease, 1.f));
        a.elapsed = std::max(0.f, a.elapsed - s.delay - s.duration);
        ++a.current;
        if (s.onComplete) {
            auto fn = s.onComplete;
            fn();
        }
        // The call-back may have cancelled this tween or destroyed its owner; later steps and the
        // final onComplete must then not run.
        if (a.dead || (a.hasOwner && !a.owner)) return true;
    }
    if (a.onComplete) {
        auto fn = a.onComplete;
        fn();
    }
    return true;
}

void Tweener::lateFrame() {
    const TimeState& ts = World::current().time();
    // New tweens may be added by call-backs; they start on their own first tick.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Active& a = *tweens_[i];
        if (a.dead) continue;
        if (a.hasOwner) {
            Object* o = a.owner.get();
            if (!o || o->destroyPending()) {
                a.dead = true;
                continue;
            }
        }
        float dt = a.unscaled ? ts.unscaledDeltaTime : ts.deltaTime;
        // The first tick in the creation frame still runs, with zero time, so an undelayed step
        // applies its start value at once.
        if (a.createdFrame == ts.frameCount && !a.started) dt = 0.f;  // no time before it began
        a.started = true;
        if (advance(a, dt)) tweens_[i]->dead = true;
    }
    std::erase_if(tweens_, [](const std::unique_ptr<Active>& a) { return a->dead; });
}

}  // namespace eng
