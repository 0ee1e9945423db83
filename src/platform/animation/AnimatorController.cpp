/*
 * Builds the state machine as data: states are appended to a list and transitions refer to them by
 * index, with names used only while building. States therefore have to be added before a
 * transition or the default can name them. Adding a transition returns a reference to the stored
 * entry, and the chained builder calls then fill in its conditions, exit time and fade in place.
 * Unknown names are logged, not treated as fatal.
 */
#include "platform/animation/AnimatorController.h"

#include "platform/os/Log.h"

namespace eng {

AnimatorTransition& AnimatorTransition::whenTrue(const std::string& p) {
    conditions.push_back({AnimatorCondition::Mode::If, p, 0.f});
    return *this;
}
AnimatorTransition& AnimatorTransition::whenFalse(const std::string& p) {
    conditions.push_back({AnimatorCondition::Mode::IfNot, p, 0.f});
    return *this;
}
AnimatorTransition& AnimatorTransition::onTrigger(const std::string& p) {
    conditions.push_back({AnimatorCondition::Mode::Trigger, p, 0.f});
    return *this;
}
AnimatorTransition& AnimatorTransition::whenGreater(const std::string& p, float v) {
    conditions.push_back({AnimatorCondition::Mode::Greater, p, v});
    return *this;
}
AnimatorTransition& AnimatorTransition::whenLess(const std::string& p, float v) {
    conditions.push_back({AnimatorCondition::Mode::Less, p, v});
    return *this;
}
AnimatorTransition& AnimatorTransition::whenEquals(const std::string& p, int v) {
    // The threshold is stored as a float, which holds whole numbers exactly up to 16777216.
    conditions.push_back({AnimatorCondition::Mode::Equals, p, float(v)});
    return *this;
}
AnimatorTransition& AnimatorTransition::exitAt(float t) {
    hasExitTime = true;
    exitTime = t;
    return *this;
}
AnimatorTransition& AnimatorTransition::fade(float seconds) {
    duration = seconds;
    return *this;
}

int AnimatorController::addState(const std::string& name, AnimationClipPtr clip, float speed) {
    // A second state of the same name is still added, but lookups by name find the first one; the
    // second is reached only by the index returned here.
    if (stateIndex(name) >= 0) Log::warn("animator state \"" + name + "\" is defined twice");
    states_.push_back({name, std::move(clip), speed});
    return int(states_.size()) - 1;
}

void AnimatorController::setDefaultState(const std::string& name) {
    int i = stateIndex(name);
    // An unknown name leaves the earlier default in place, which is index 0 if none was set.
    if (i < 0)
        Log::warn("animator has no state \"" + name + "\" to start in");
    else
        defaultState_ = i;
}

int AnimatorController::stateIndex(const std::string& name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return int(i);
    return -1;
}

AnimatorTransition& AnimatorController::addTransition(const std::string& from,
                                                      const std::string& to) {
    int a = stateIndex(from);
    int b = stateIndex(to);
    if (a < 0 || b < 0) {
        Log::warn("animator transition " + from + " -> " + to + " names an unknown state");
        // Resetting it drops what an earlier rejected chain added, and the caller still gets a
        // valid object to chain on.
        rejected_ = AnimatorTransition{};
        return rejected_;
    }
    transitions_.push_back({});
    transitions_.back().from = a;
    transitions_.back().to = b;
    return transitions_.back();
}

AnimatorTransition& AnimatorController::addAnyStateTransition(const std::string& to) {
    int b = stateIndex(to);
    if (b < 0) {
        Log::warn("animator transition from any state names an unknown state \"" + to + "\"");
        rejected_ = AnimatorTransition{};
        return rejected_;
    }
    transitions_.push_back({});
    transitions_.back().from = -1;
    transitions_.back().to = b;
    return transitions_.back();
}

}  // namespace eng
