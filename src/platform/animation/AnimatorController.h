#pragma once
// The state machine an animator runs, defined in code and shared by every animator that
// uses it: states that play a clip, and transitions between them with conditions on the
// animator's parameters, an optional exit time and a cross-fade.
#include <deque>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace eng {

// A test of one animator parameter.
struct AnimatorCondition {
    enum class Mode {
        If,       // bool is true
        IfNot,    // bool is false
        Trigger,  // trigger is set (the transition consumes it)
        Greater,  // float or int above the threshold
        Less,     // float or int below the threshold
        Equals,   // int equal to the threshold
        NotEqual  // int different from the threshold
    };
    Mode mode = Mode::If;
    std::string parameter;
    float threshold = 0.f;
};

// A way from one state (or from any state) to another.
struct AnimatorTransition {
    int from = -1;                              // state index, -1 for any state
    int to = 0;                                 // state index
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;          // also wait for the state's normalised time to pass exitTime
    float exitTime = 1.f;              // normalised time of the source state
    float duration = 0.25f;            // cross-fade seconds (0 switches at once)
    bool canTransitionToSelf = false;  // an any-state transition may restart its own target

    // Adds "bool is true".
    AnimatorTransition& whenTrue(const std::string& param);
    // Adds "bool is false".
    AnimatorTransition& whenFalse(const std::string& param);
    // Adds "trigger is set".
    AnimatorTransition& onTrigger(const std::string& param);
    // Adds "float or int above v".
    AnimatorTransition& whenGreater(const std::string& param, float v);
    // Adds "float or int below v".
    AnimatorTransition& whenLess(const std::string& param, float v);
    // Adds "int equals v".
    AnimatorTransition& whenEquals(const std::string& param, int v);
    // Waits for the source state's normalised time t.
    AnimatorTransition& exitAt(float t);
    // Sets the cross-fade length in seconds.
    AnimatorTransition& fade(float seconds);
};

// One state of the machine.
struct AnimatorState {
    std::string name;
    AnimationClipPtr clip;  // may be empty (holds the rest pose)
    float speed = 1.f;      // playback speed of the clip in this state
};

class AnimatorController {
  public:
    // Adds a state (the first one added is where the machine starts); returns its index.
    int addState(const std::string& name, AnimationClipPtr clip, float speed = 1.f);
    // Makes a state the starting one.
    void setDefaultState(const std::string& name);
    // Adds a transition between two states by name (a warning, and a throw-away transition
    // that changes nothing, when either is unknown).
    AnimatorTransition& addTransition(const std::string& from, const std::string& to);
    // Adds a transition from any state.
    AnimatorTransition& addAnyStateTransition(const std::string& to);

    // Index of a state by name, -1 when unknown.
    int stateIndex(const std::string& name) const;
    // State by index (valid indexes only).
    const AnimatorState& state(int i) const { return states_[size_t(i)]; }
    // Number of states.
    int stateCount() const { return int(states_.size()); }
    // Index of the starting state (-1 when there are no states).
    int defaultState() const { return states_.empty() ? -1 : defaultState_; }
    // Every transition, in the order added (any-state ones are tried first).
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }

  private:
    std::vector<AnimatorState> states_;
    std::deque<AnimatorTransition> transitions_;  // stable references for the builders
    AnimatorTransition rejected_;
    int defaultState_ = 0;
};

}  // namespace eng
