/*
 * Plays, fades and blends named clips. Play, CrossFade and the queue calls mostly set fields of
 * the states; advance, run from Update, does the work. For each enabled state it moves the time,
 * fires the events passed, steps the fade and blends the sampled pose into out_, which is applied
 * once at the end. A queued clip starts when no state is enabled any more.
 */
#include "platform/animation/Animation.h"

#include <algorithm>

#include "platform/os/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace eng {

float AnimationState::normalizedTime() const {
    float len = length();
    // The time is not wrapped, so a looping 2 s clip at 3 s gives 1.5. A length of 0 gives 0
    // instead of a division by zero.
    return len > 0.f ? float(time / len) : 0.f;
}

void Animation::AddClip(AnimationClipPtr c, const std::string& name) {
    if (!c) {
        Log::warn("Animation.AddClip on " + gameObject()->name + " was given no clip");
        return;
    }
    const std::string n = name.empty() ? c->name : name;
    // A known name gets the new clip and its wrap mode but keeps its time, weight and speed, so a
    // playing state goes on from where it was.
    if (AnimationState* s = state(n)) {
        s->clip = c;
        s->wrapMode = c->wrapMode;
        return;
    }
    AnimationState s;
    s.name = n;
    s.wrapMode = c->wrapMode;
    s.clip = std::move(c);
    states_.push_back(std::move(s));
}

AnimationState* Animation::state(const std::string& name) {
    for (AnimationState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationState* Animation::state(const std::string& name) const {
    for (const AnimationState& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

bool Animation::Play() {
    // Without a default clip, the first one added is played.
    if (!clip.empty()) return Play(clip);
    if (states_.empty()) return false;
    return Play(states_.front().name);
}

bool Animation::Play(const std::string& name) {
    AnimationState* s = state(name);
    if (!s) {
        Log::warn("Animation on " + gameObject()->name + " has no clip \"" + name + "\"");
        return false;
    }
    for (AnimationState& o : states_)
        if (&o != s && o.enabled) stopState(o);
    // The time is left alone: a clip that is already playing goes on without a restart, while a
    // stopped one begins at 0 because stopState rewound it.
    s->enabled = true;
    s->weight = 1.f;
    s->targetWeight = 1.f;
    s->fadeRate = 0.f;
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength) {
    // Written as a negation so that NaN also takes this path; a fade of 0 would divide by zero
    // below.
    if (!(fadeLength > 0.f)) {
        Play(name);
        return;
    }
    AnimationState* s = state(name);
    if (!s) {
        Log::warn("Animation on " + gameObject()->name + " has no clip \"" + name + "\"");
        return;
    }
    bool others = false;
    for (AnimationState& o : states_) {
        if (&o == s || !o.enabled) continue;
        others = true;
        o.targetWeight = 0.f;
        // Weight per second: a fade of 0.5 s gives a rate of 2, so a state at weight 0.4 is gone
        // after 0.2 s.
        o.fadeRate = 1.f / fadeLength;
    }
    if (!s->enabled) {
        s->enabled = true;
        s->weight = others ? 0.f : 1.f;  // nothing to fade from: show it at once
    }
    s->targetWeight = 1.f;
    // A state caught while fading out climbs from its present weight: from 0.4 with a 0.5 s fade
    // it reaches 1 after 0.3 s.
    s->fadeRate = s->weight < 1.f ? 1.f / fadeLength : 0.f;
}

void Animation::CrossFadeQueued(const std::string& name, float fadeLength) {
    if (!state(name)) {
        Log::warn("Animation on " + gameObject()->name + " has no clip \"" + name + "\"");
        return;
    }
    if (!anyEnabled())
        CrossFade(name, fadeLength);
    else
        queue_.push_back({name, fadeLength});
}

void Animation::PlayQueued(const std::string& name) {
    if (!state(name)) {
        Log::warn("Animation on " + gameObject()->name + " has no clip \"" + name + "\"");
        return;
    }
    // A queued fade of 0 makes advance start the clip with Play instead of CrossFade.
    if (!anyEnabled())
        Play(name);
    else
        queue_.push_back({name, 0.f});
}

void Animation::Rewind() {
    for (AnimationState& s : states_) s.time = 0.0;
}

void Animation::Rewind(const std::string& name) {
    if (AnimationState* s = state(name)) s->time = 0.0;
}

void Animation::Stop() {
    for (AnimationState& s : states_) stopState(s);
    // Left in place, the queue would start its next clip on the following advance.
    queue_.clear();
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = state(name)) stopState(*s);
}

bool Animation::isPlaying() const {
    return anyEnabled();
}

bool Animation::isPlaying(const std::string& name) const {
    const AnimationState* s = state(name);
    return s && s->enabled;
}

void Animation::stopState(AnimationState& s) {
    s.enabled = false;
    s.weight = 0.f;
    s.targetWeight = 0.f;
    s.fadeRate = 0.f;
    s.time = 0.0;
}

bool Animation::anyEnabled() const {
    for (const AnimationState& s : states_)
        if (s.enabled) return true;
    return false;
}

void Animation::Start() {
    if (playAutomatically && !anyEnabled()) Play();
}

void Animation::Update() {
    advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animation::advance(float dt) {
    if (!bound_) {
        binding_.setRoot(transform());
        bound_ = true;
    }
    if (dt < 0.f) dt = 0.f;
    out_.clear();
    float total = 0.f;
    // Indexes, not iterators: an event receiver may add clips.
    for (size_t i = 0; i < states_.size(); ++i) {
        if (!states_[i].enabled) continue;
        const AnimationClipPtr clipRef = states_[i].clip;
        if (!clipRef) continue;
        double prev = states_[i].time;
        states_[i].time += double(dt) * double(states_[i].speed);
        // Events fire only when time moves forward, so a speed of 0 or below fires none.
        if (states_[i].time > prev)
            clipRef->fireEvents(prev, states_[i].time, states_[i].wrapMode, gameObject());
        // The reference is taken after the events, because a receiver's AddClip may grow states_
        // and move its elements.
        AnimationState& s = states_[i];
        if (!s.enabled) continue;  // a receiver stopped it

        if (s.fadeRate > 0.f) {
            float stepW = s.fadeRate * dt;
            if (s.weight < s.targetWeight)
                s.weight = std::min(s.targetWeight, s.weight + stepW);
            else
                s.weight = std::max(s.targetWeight, s.weight - stepW);
            // The min and max above land exactly on the target, so this equality test is reliable.
            if (s.weight == s.targetWeight) {
                s.fadeRate = 0.f;
                if (s.targetWeight <= 0.f) {
                    stopState(s);
                    continue;
                }
            }
        }
        // Noted now but acted on after sampling, so the final pose is still shown; stopState would
        // set the time back to 0 first.
        const bool ended = s.wrapMode == WrapMode::Once && s.time >= double(s.length());
        if (s.weight > 0.f) {
            one_.clear();
            clipRef->sample(clipRef->wrapTime(s.time, s.wrapMode), one_);
            // Keeps a running weighted average. Weights 0.5, 0.5 and 1 blend by 0.5/1 and then
            // 1/2, which leaves shares of 0.25, 0.25 and 0.5. The first pose is taken whole, so a
            // lone clip shows fully even at a low weight.
            if (total <= 0.f)
                out_.assign(one_);
            else
                out_.blendToward(one_, s.weight / (total + s.weight));
            total += s.weight;
        }
        if (ended) stopState(s);
    }
    // With nothing sampled, the objects keep their last pose.
    if (total > 0.f) binding_.apply(out_);

    // Tested after the loop, so a clip ending in this step lets the next one start now and be
    // sampled on the next advance. A looping clip holds the queue until it is stopped or faded
    // out.
    if (!queue_.empty() && !anyEnabled()) {
        Queued q = queue_.front();
        queue_.pop_front();
        if (q.fade > 0.f)
            CrossFade(q.name, q.fade);
        else
            Play(q.name);
    }
}

}  // namespace eng
