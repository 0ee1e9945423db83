#pragma once
// Plays a model through an animator state machine: the game sets parameters (bools,
// triggers, floats, ints), the machine moves between states and cross-fades their clips,
// and the resulting pose is put on the model's named parts. Clip events call named methods
// on the object.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/PartBinding.h"
#include "platform/animation/Pose.h"
#include "platform/scene/Behaviour.h"

namespace eng {

class AnimatorCulling;

class Animator : public Behaviour {
  public:
    ~Animator() override;

    // Playback speed of the whole machine.
    float speed = 1.f;
    // Added (as a fraction of a pass) to repeating clips, so that a crowd does not move in step.
    float cycleOffset = 0.f;
    // Runs on unscaled time (keeps moving while the game is paused).
    bool useUnscaledTime = false;
    // When set (and the world culls animators), the machine runs on as ever (states, fades,
    // events), but its pose is put on the model only when a camera sees the model at the end
    // of the frame or when poseNow() is called; the model never shows an older pose than it
    // would otherwise. Set it only where nothing but the cameras reads the parts' poses
    // without calling poseNow() first.
    bool cullUnseen = false;
    // The sphere that holds the whole model in every pose: its centre, in the object's own
    // space, and its radius.
    glm::vec3 cullCentre{0.f, 1.f, 0.f};
    float cullRadius = 2.5f;

    // Uses a state machine; starts in its default state.
    void setController(std::shared_ptr<const AnimatorController> c);
    // The state machine in use.
    const AnimatorController* controller() const { return controller_.get(); }

    // Sets a bool parameter.
    void SetBool(const std::string& name, bool v);
    // A bool parameter (false when never set).
    bool GetBool(const std::string& name) const;
    // Sets a trigger; it stays set until a transition uses it or ResetTrigger.
    void SetTrigger(const std::string& name);
    // Clears a trigger.
    void ResetTrigger(const std::string& name);
    // True while a trigger is set.
    bool IsTriggerSet(const std::string& name) const;
    // Sets a float parameter.
    void SetFloat(const std::string& name, float v);
    // A float parameter (0 when never set).
    float GetFloat(const std::string& name) const;
    // Sets an int parameter.
    void SetInteger(const std::string& name, int v);
    // An int parameter (0 when never set).
    int GetInteger(const std::string& name) const;

    // Holds the machine where it is (time stands still) until StopPlayback.
    void StartPlayback();
    // Lets a held machine run again; a running one carries on unchanged.
    void StopPlayback();
    // Jumps to a state at a normalised time, without a fade.
    void Play(const std::string& state, float normalizedTime = 0.f);
    // Cross-fades to a state over seconds.
    void CrossFade(const std::string& state, float seconds);

    // Name of the state playing ("" without a controller).
    const std::string& currentStateName() const;
    // True when the state playing has that name.
    bool isInState(const std::string& name) const;
    // Passes through the current state's clip (1.5 = half-way through the second pass).
    float normalizedTime() const;
    // True during a cross-fade.
    bool isInTransition() const { return fading_; }
    // The pose of the model at the last advance (put on it or held back).
    const Pose& pose() const;
    // Puts a held-back pose on the model now; call it before reading a part's pose.
    void poseNow();
    // True while the model is waiting for its pose (cullUnseen and nobody saw it).
    bool poseHeld() const { return heldBy_ != nullptr; }
    // Looks up the model's parts again (after the model was rebuilt).
    void Rebind();

    // Advances by dt seconds and puts the pose on the model (Update does this each frame).
    void advance(float dt);

    void Update() override;

  private:
    struct Param {
        std::string name;
        enum class Kind { Bool, Trigger, Float, Int } kind;
        float value = 0.f;
    };
    struct Playing {
        int state = -1;
        double time = 0.0;  // seconds of playing time in the state
    };
    Param* param(const std::string& name);
    const Param* param(const std::string& name) const;
    // The parameter a transition's condition tests (flat is the condition's place among all
    // the machine's conditions, in order), or nullptr when it was never set.
    const Param* conditionParam(const AnimatorCondition& c, size_t flat) const;
    void set(const std::string& name, Param::Kind kind, float v);
    bool conditionsHold(const AnimatorTransition& t, size_t flat) const;
    // Makes conditionSlot_ fit the machine as it is now.
    void fitConditionSlots(const AnimatorController& c) const;
    bool exitTimeReached(const AnimatorTransition& t, double prevNorm, double curNorm) const;
    void begin(int state, float fadeSeconds, double startTime);
    double lengthOf(int state) const;
    WrapMode wrapOf(int state) const;
    void sampleState(const Playing& p, Pose& pose) const;
    void freshOut() const;
    void release();

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Param> params_;
    // Per condition of the machine: the index in params_ of its parameter, or, while it is
    // missing, -1 - params_.size() at the time it was looked for (names are only ever added);
    // the lowest int before it was looked for.
    // Worked out for one machine with a given number of transitions and conditions.
    mutable std::vector<int> conditionSlot_;
    mutable const AnimatorController* slotsFor_ = nullptr;
    mutable size_t slotsTransitions_ = 0, slotsConditions_ = 0;
    Playing current_;
    Playing source_;             // the state faded out of, when sourceFrozen_ is false
    bool sourceFrozen_ = false;  // fading out of the pose held in b_ (an interrupted fade)
    bool fading_ = false;
    float fadeElapsed_ = 0.f;
    float fadeLength_ = 0.f;
    bool held_ = false;
    bool bound_ = false;
    Transform* self_ = nullptr;  // this object's transform, kept at hand from the binding on
    PartBinding binding_;
    mutable Pose out_;
    Pose a_, b_;
    // A held-back pose: out_ is sampled from pending_ only when someone needs it.
    Playing pending_;
    mutable bool outStale_ = false;
    friend class AnimatorCulling;
    AnimatorCulling* heldBy_ = nullptr;
    size_t heldSlot_ = 0;
};

}  // namespace eng
