#pragma once
// Base of the tween components: a factor runs from 0 to 1 (forward) or back (reverse) over
// `duration` seconds after `delay`, once, looping or ping-ponging, on real or game time; each
// step applies the eased factor to the target. A finished Once tween disables itself and calls
// its finished call-backs. A tween component plays from the start when it becomes enabled.
// It steps at most once a frame, so playing it from another component's Update is safe.
#include <cstdint>
#include <functional>

#include "platform/scene/Behaviour.h"
#include "platform/ui/Easing.h"
#include "platform/ui/UiCallbacks.h"

namespace eng {

class UITweener : public Behaviour {
  public:
    // Once stops at the end, Loop starts over, PingPong turns round.
    enum class Style { Once, Loop, PingPong };

    Style style = Style::Once;    // what happens at the end
    Ease method = Ease::Linear;   // easing of the factor
    float duration = 1.f;         // seconds from start to end
    float delay = 0.f;            // seconds before a (re)started tween moves
    bool ignoreTimeScale = true;  // true: runs on real time, also while the game is paused

    // Plays towards the end (forward) or the start, enabling the tween; a disabled tween
    // restarts its delay.
    void Play(bool forward);
    // Play(true).
    void PlayForward();
    // Play(false).
    void PlayReverse();
    // Reverses the current direction.
    void Toggle();
    // Jumps back to the start of the current direction and applies it (does not play).
    void ResetToBeginning();
    // Applies a factor 0..1 to the target now.
    void Sample(float factor, bool isFinished);

    // Current factor 0..1.
    float tweenFactor() const { return factor_; }
    // Sets the factor and applies it.
    void setTweenFactor(float f);
    // +1 when playing forward, -1 when reversed.
    int direction() const { return forward_ ? 1 : -1; }

    // Adds a call-back for the end of a Once tween; returns its id.
    int addOnFinished(std::function<void()> fn);
    // Removes a finished call-back; false when the id is unknown.
    bool removeOnFinished(int id);
    // Removes every finished call-back.
    void clearOnFinished();

    // Moves the factor by this frame's time.
    void Update() override;

  protected:
    // Applies an eased factor to the target.
    virtual void OnUpdate(float easedFactor, bool isFinished) = 0;

  private:
    UiCallbacks<> onFinished_;
    bool started_ = false;
    double startTime_ = 0;
    float factor_ = 0.f;
    bool forward_ = true;
    uint64_t stepFrame_ = ~uint64_t(0);
};

}  // namespace eng
