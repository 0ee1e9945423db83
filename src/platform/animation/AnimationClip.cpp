/*
 * Turns a playing time into a pose and into event calls. A caller keeps a running time, maps it
 * into one pass with wrapTime and gives the result to sample, which feeds the tracks and then the
 * sampler into one pose. fireEvents takes the unwrapped times before and after a step instead,
 * because wrapped ones would hide how many passes went by. The clip holds no playback position of
 * its own.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace eng {
namespace {

// Relies on keys in time order; times outside the keys hold the nearest end's value. Two keys at
// the same time make a jump: that exact time gives the earlier one, anything later moves on from
// the second.
glm::vec3 keyAt(const std::vector<Keyframe>& keys, float t) {
    if (keys.empty()) return glm::vec3(0.f);
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            // With keys at 1 s and 3 s, t = 1.5 gives f = 0.25.
            float f = span > 0.f ? (t - keys[i - 1].time) / span : 1.f;
            return glm::mix(keys[i - 1].value, keys[i].value, f);
        }
    }
    return keys.back().value;
}

}  // namespace

AnimationClip::AnimationClip(std::string n, float len, WrapMode wrap, Sampler s)
    : name(std::move(n)), length(len), wrapMode(wrap), sampler(std::move(s)) {}

void AnimationClip::addTrack(const std::string& part, TrackProperty property,
                             std::vector<Keyframe> keys) {
    tracks.push_back({part, property, std::move(keys)});
}

void AnimationClip::addEvent(float normalizedTime, const std::string& method, std::any arg) {
    events.push_back({std::clamp(normalizedTime, 0.f, 1.f), method, std::move(arg)});
}

float AnimationClip::wrapTime(double t, WrapMode mode) const {
    // The floor keeps a zero-length clip from making fmod divide by zero.
    const double len = std::max(1e-4, double(length));
    switch (mode) {
        case WrapMode::Loop: {
            double m = std::fmod(t, len);
            // fmod keeps the sign of t, so a negative time is moved up by one pass. At exactly one
            // length the result is 0, not the end.
            return float(m < 0 ? m + len : m);
        }
        case WrapMode::PingPong: {
            double m = std::fmod(t, 2 * len);
            if (m < 0) m += 2 * len;
            // The second half of the cycle is mirrored: with a length of 2, t = 3.5 gives 0.5.
            return float(m > len ? 2 * len - m : m);
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return float(std::clamp(t, 0.0, len));
}

void AnimationClip::sample(float time, Pose& pose) const {
    for (const AnimationTrack& tr : tracks) {
        glm::vec3 v = keyAt(tr.keys, time);
        switch (tr.property) {
            case TrackProperty::Position:
                pose.translate(tr.part, v);
                break;
            case TrackProperty::Rotation:
                pose.rotate(tr.part, v);
                break;
            case TrackProperty::Scale:
                pose.scale(tr.part, v);
                break;
        }
    }
    if (sampler) sampler(time, pose);
}

void AnimationClip::fireEvents(double from, double to, WrapMode mode, GameObject* target) const {
    if (events.empty() || !target || !(to > from)) return;
    const double len = std::max(1e-4, double(length));
    // Moments of each event in playing time: once per pass for repeating clips (twice per
    // back-and-forth for ping-pong), once for the others.
    const bool repeats = loops(mode);
    const double period = mode == WrapMode::PingPong ? 2 * len : len;
    struct Due {
        double at;
        size_t index;
    };
    std::vector<Due> due;
    for (size_t i = 0; i < events.size(); ++i) {
        double e = double(events[i].time) * len;
        auto add = [&](double offset) {
            if (!repeats) {
                if (offset >= from && offset < to) due.push_back({offset, i});
                return;
            }
            // First repeat at or after from: with offset 0.5, period 2 and from 4.2, k0 is 2 and
            // the event falls at 4.5.
            double k0 = std::max(0.0, std::ceil((from - offset) / period));
            // Caps the repeats of one offset at eight per call, so a huge step over a tiny clip
            // stays bounded.
            for (double k = k0, n = 0; n < 8; k += 1, n += 1) {
                double at = offset + k * period;
                if (at >= to) break;
                if (at >= from) due.push_back({at, i});
            }
        };
        add(e);
        // The way back passes the event again, at 3.5 for e = 0.5 and a length of 2. The two
        // turning points are met once per cycle, so they get no mirror.
        if (mode == WrapMode::PingPong && e > 0 && e < len) add(2 * len - e);
    }
    std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
        return a.at < b.at || (a.at == b.at && a.index < b.index);
    });
    // Copy first: a receiver may change the clip's events.
    std::vector<AnimationEvent> calls;
    calls.reserve(due.size());
    for (const Due& d : due) calls.push_back(events[d.index]);
    for (const AnimationEvent& ev : calls) target->SendMessage(ev.method, ev.arg);
}

}  // namespace eng
