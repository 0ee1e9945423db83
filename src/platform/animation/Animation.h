#pragma once
// Plays named clips directly, without a state machine: play, cross-fade, queue after the
// others, rewind, per-clip speed and wrap mode. Several clips blend by their weights.
#include <deque>
#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/PartBinding.h"
#include "platform/animation/Pose.h"
#include "platform/scene/Behaviour.h"

namespace eng {

// The playing state of one clip of an Animation.
struct AnimationState {
    std::string name;                    // name the clip is played by
    AnimationClipPtr clip;               // the clip
    float speed = 1.f;                   // playback speed
    WrapMode wrapMode = WrapMode::Loop;  // how it repeats (the clip's own mode at first)
    double time = 0.0;                   // seconds of playing time
    float weight = 0.f;                  // blend weight now
    bool enabled = false;                // playing
    float targetWeight = 0.f;            // weight a fade is heading for
    float fadeRate = 0.f;                // weight change per second during a fade (0 = none)

    // Seconds of one pass of the clip.
    float length() const { return clip ? clip->length : 0.f; }
    // Playing time in passes of the clip.
    float normalizedTime() const;
};

class Animation : public Behaviour {
  public:
    // Play the default clip when the object first runs.
    bool playAutomatically = true;
    // The default clip's name ("" = the first clip added).
    std::string clip;
    // Runs on unscaled time (keeps moving while the game is paused).
    bool useUnscaledTime = false;

    // Adds a clip under a name (the clip's own name when empty); replaces one of that name.
    void AddClip(AnimationClipPtr c, const std::string& name = "");
    // The state of a clip by name, or nullptr.
    AnimationState* state(const std::string& name);
    const AnimationState* state(const std::string& name) const;
    // Number of clips.
    int clipCount() const { return int(states_.size()); }

    // Plays the default clip; false when there is none.
    bool Play();
    // Plays a clip at full weight and stops every other; false (with a warning) when unknown.
    bool Play(const std::string& name);
    // Fades a clip in and every other out over fadeLength seconds.
    void CrossFade(const std::string& name, float fadeLength = 0.3f);
    // Cross-fades to a clip once every clip playing now has finished.
    void CrossFadeQueued(const std::string& name, float fadeLength = 0.3f);
    // Plays a clip once every clip playing now has finished.
    void PlayQueued(const std::string& name);
    // Sets every clip's time back to the start.
    void Rewind();
    // Sets one clip's time back to the start.
    void Rewind(const std::string& name);
    // Stops every clip and forgets the queue.
    void Stop();
    // Stops one clip (and rewinds it).
    void Stop(const std::string& name);
    // True while any clip plays.
    bool isPlaying() const;
    // True while the named clip plays.
    bool isPlaying(const std::string& name) const;
    // Number of clips waiting in the queue.
    int queuedCount() const { return int(queue_.size()); }

    // Advances by dt seconds and puts the pose on the model (Update does this each frame).
    void advance(float dt);

    void Start() override;
    void Update() override;

  private:
    struct Queued {
        std::string name;
        float fade;  // <= 0: play without a fade
    };
    void stopState(AnimationState& s);
    bool anyEnabled() const;

    std::deque<AnimationState> states_;  // stable addresses for state()
    std::deque<Queued> queue_;
    PartBinding binding_;
    bool bound_ = false;
    Pose out_, one_;
};

}  // namespace eng
