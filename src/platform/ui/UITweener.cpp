/*
 * Advances a factor by frame time and hands its eased form to OnUpdate. Play sets the direction
 * and steps at once through Update, which the frame loop also calls; stepFrame_ keeps the two from
 * stepping twice. Play leaves factor_ alone, so reversing continues from the current place.
 */
#include "platform/ui/UITweener.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Ref.h"
#include "platform/scene/World.h"

namespace eng {

void UITweener::Play(bool forward) {
    forward_ = forward;
    if (!enabled()) {
        setEnabled(true);
        started_ = false;
        // Matches no real frame number, so the restarted tween can step even if it already did so
        // this frame.
        stepFrame_ = ~uint64_t(0);
    }
    Update();
}

void UITweener::PlayForward() {
    Play(true);
}

void UITweener::PlayReverse() {
    Play(false);
}

void UITweener::Toggle() {
    Play(!forward_);
}

void UITweener::ResetToBeginning() {
    started_ = false;
    factor_ = forward_ ? 0.f : 1.f;
    Sample(factor_, false);
}

void UITweener::Sample(float factor, bool isFinished) {
    float f = std::clamp(factor, 0.f, 1.f);
    OnUpdate(applyEase(method, f), isFinished);
}

void UITweener::setTweenFactor(float f) {
    factor_ = std::clamp(f, 0.f, 1.f);
    Sample(factor_, false);
}

int UITweener::addOnFinished(std::function<void()> fn) {
    return onFinished_.add(std::move(fn));
}

bool UITweener::removeOnFinished(int id) {
    return onFinished_.remove(id);
}

void UITweener::clearOnFinished() {
    onFinished_.clear();
}

void UITweener::Update() {
    if (!gameObject()) return;
    const TimeState& ts = World::current().time();
    // At most one step a frame, whether Play or the frame loop asks first.
    if (stepFrame_ == ts.frameCount) return;
    stepFrame_ = ts.frameCount;
    float delta = ignoreTimeScale ? ts.unscaledDeltaTime : ts.deltaTime;
    double now = ignoreTimeScale ? ts.unscaledTime : ts.time;
    if (!started_) {
        // The first step only applies the current factor and starts the delay; time counts from
        // the next one.
        delta = 0.f;
        started_ = true;
        startTime_ = now + delay;
    }
    if (now + 1e-9 < startTime_) return;

    float step = duration > 0.f ? delta / duration : 1.f;
    factor_ += forward_ ? step : -step;
    if (style == Style::Loop) {
        if (factor_ > 1.f) factor_ -= std::floor(factor_);
        if (factor_ < 0.f) factor_ -= std::floor(factor_);
    } else if (style == Style::PingPong) {
        if (factor_ > 1.f) {
            // Reflects the overshoot: 1.2 becomes 0.8 and the direction turns.
            factor_ = 1.f - (factor_ - std::floor(factor_));
            forward_ = !forward_;
        } else if (factor_ < 0.f) {
            factor_ = -factor_;
            factor_ -= std::floor(factor_);
            forward_ = !forward_;
        }
    }
    // A forward tween starts at factor 0, which is also an end value, so a step without elapsed
    // time must not finish it. A duration of zero finishes on its first step after the delay.
    if (style == Style::Once && (duration <= 0.f || factor_ >= 1.f || factor_ <= 0.f) &&
        !(delta == 0.f && duration > 0.f)) {
        factor_ = std::clamp(factor_, 0.f, 1.f);
        Sample(factor_, true);
        Ref<UITweener> self(this);
        // Disabled before the call-backs run, so one of them can call Play and restart the tween.
        setEnabled(false);
        if (self) onFinished_.invoke();
    } else {
        Sample(factor_, false);
    }
}

}  // namespace eng
