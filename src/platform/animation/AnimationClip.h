#pragma once
// A clip: a length, how it repeats, and what it does to a model's parts over time (a
// function of the time, keyframe tracks, or both), plus events that call a named method on
// the animated object at set moments.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/Pose.h"

namespace eng {

class GameObject;

// How a clip's time runs on past its end.
enum class WrapMode {
    Once,         // plays to the end and stops
    Loop,         // starts again from the beginning
    PingPong,     // runs back and forth
    ClampForever  // holds the last frame and keeps playing
};

// A named method called on the animated object (SendMessage) at a moment of the clip.
struct AnimationEvent {
    float time = 0.f;  // normalised time in the clip, 0..1
    std::string method;
    std::any arg;
};

// What a keyframe track drives.
enum class TrackProperty { Position, Rotation, Scale };

// A value at a time of a track (seconds; position offset, Euler degrees or scale factor).
struct Keyframe {
    float time = 0.f;
    glm::vec3 value{0.f};
};

// Linearly interpolated keys for one property of one part.
struct AnimationTrack {
    std::string part;
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys;  // in time order
};

class AnimationClip {
  public:
    // Writes the pose for a time (seconds, 0..length) into pose; called after the tracks.
    using Sampler = std::function<void(float time, Pose& pose)>;

    AnimationClip() = default;
    AnimationClip(std::string name, float length, WrapMode wrap, Sampler sampler = {});

    // Name the clip is played by.
    std::string name;
    // Seconds of one pass.
    float length = 1.f;
    // How it repeats.
    WrapMode wrapMode = WrapMode::Loop;
    // The procedural part of the clip.
    Sampler sampler;
    // The keyframed part of the clip.
    std::vector<AnimationTrack> tracks;
    // Events, in any order.
    std::vector<AnimationEvent> events;

    // Adds a keyframe track.
    void addTrack(const std::string& part, TrackProperty property, std::vector<Keyframe> keys);
    // Adds an event calling method on the object at a normalised time (0..1).
    void addEvent(float normalizedTime, const std::string& method, std::any arg = {});
    // True when the clip repeats by itself (Loop or PingPong).
    bool loops() const { return loops(wrapMode); }
    static bool loops(WrapMode mode) {
        return mode == WrapMode::Loop || mode == WrapMode::PingPong;
    }
    // Seconds into the clip for a playing time under a wrap mode.
    float wrapTime(double playingTime, WrapMode mode) const;
    // Adds the clip's pose at a clip time (seconds) to pose.
    void sample(float time, Pose& pose) const;
    // Calls the events passed while the playing time went from `from` (included) to `to`
    // (excluded) under a wrap mode; at most a few passes' worth in one call.
    void fireEvents(double from, double to, WrapMode mode, GameObject* target) const;
};

using AnimationClipPtr = std::shared_ptr<AnimationClip>;

}  // namespace eng
