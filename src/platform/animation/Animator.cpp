/*
 * Runs the state machine and turns it into a pose. Each advance moves the current state's time and
 * any fade, fires clip events, tests the transitions and then samples the result into out_. The
 * pose goes straight to the bound parts, or, when culling holds the animator back, stays pending
 * until pose() or poseNow() asks for it. Event receivers may call back into this object in the
 * middle of advance, so the code after them checks again that the machine and state are the ones
 * it started with.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/animation/AnimatorCulling.h"
#include "platform/os/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"

namespace eng {

// Takes this animator off the culling list that still holds a pointer to it.
Animator::~Animator() {
    release();
}

void Animator::release() {
    if (heldBy_) heldBy_->remove(this);
}

const Pose& Animator::pose() const {
    freshOut();
    return out_;
}

// Samples a deferred pose on first use and keeps it in out_, so further reads before the next
// advance cost nothing. It is const because pose() needs it, hence the mutable members.
void Animator::freshOut() const {
    if (!outStale_) return;
    outStale_ = false;
    sampleState(pending_, out_);
}

// Does nothing unless the pose is held back, as the parts then already have the latest one.
void Animator::poseNow() {
    if (!heldBy_) return;
    release();
    freshOut();
    binding_.apply(out_);
}

// Parameters survive the swap, so values set earlier also steer the new machine.
void Animator::setController(std::shared_ptr<const AnimatorController> c) {
    controller_ = std::move(c);
    // A new machine could sit at the old one's address with equal counts, which fitConditionSlots
    // could not tell apart, so the slots are dropped here.
    slotsFor_ = nullptr;
    fading_ = false;
    sourceFrozen_ = false;
    current_ = Playing{controller_ ? controller_->defaultState() : -1, 0.0};
}

Animator::Param* Animator::param(const std::string& name) {
    for (Param& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

const Animator::Param* Animator::param(const std::string& name) const {
    for (const Param& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

// Entries are updated in place or appended, never removed or reordered; the indices in
// conditionSlot_ depend on that. The kind follows the latest setter.
void Animator::set(const std::string& name, Param::Kind kind, float v) {
    if (Param* p = param(name)) {
        p->kind = kind;
        p->value = v;
        return;
    }
    params_.push_back({name, kind, v});
}

void Animator::SetBool(const std::string& name, bool v) {
    set(name, Param::Kind::Bool, v ? 1.f : 0.f);
}
bool Animator::GetBool(const std::string& name) const {
    const Param* p = param(name);
    return p && p->value != 0.f;
}
void Animator::SetTrigger(const std::string& name) {
    set(name, Param::Kind::Trigger, 1.f);
}
void Animator::ResetTrigger(const std::string& name) {
    // An unknown name is ignored rather than added, and the value is cleared whatever the
    // parameter's kind.
    if (Param* p = param(name)) p->value = 0.f;
}
bool Animator::IsTriggerSet(const std::string& name) const {
    const Param* p = param(name);
    return p && p->kind == Param::Kind::Trigger && p->value != 0.f;
}
void Animator::SetFloat(const std::string& name, float v) {
    set(name, Param::Kind::Float, v);
}
float Animator::GetFloat(const std::string& name) const {
    const Param* p = param(name);
    return p ? p->value : 0.f;
}
void Animator::SetInteger(const std::string& name, int v) {
    set(name, Param::Kind::Int, float(v));
}
int Animator::GetInteger(const std::string& name) const {
    const Param* p = param(name);
    // Values are stored as float, so whole numbers are exact only up to 16,777,216 either way.
    return p ? int(std::lround(p->value)) : 0;
}

void Animator::StartPlayback() {
    held_ = true;
}
void Animator::StopPlayback() {
    held_ = false;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    int i = controller_ ? controller_->stateIndex(state) : -1;
    if (i < 0) {
        Log::warn("animator on " + gameObject()->name + " has no state \"" + state + "\"");
        return;
    }
    // Starting at 0.5 in a 2-second clip sets the time to 1 second. Any fade under way is dropped,
    // including a frozen source pose.
    current_ = Playing{i, double(normalizedTime) * lengthOf(i)};
    fading_ = false;
    sourceFrozen_ = false;
}

void Animator::CrossFade(const std::string& state, float seconds) {
    int i = controller_ ? controller_->stateIndex(state) : -1;
    if (i < 0) {
        Log::warn("animator on " + gameObject()->name + " has no state \"" + state + "\"");
        return;
    }
    begin(i, seconds, 0.0);
}

const std::string& Animator::currentStateName() const {
    // Static, so that the returned reference stays valid after the call.
    static const std::string none;
    if (!controller_ || current_.state < 0 || current_.state >= controller_->stateCount())
        return none;
    return controller_->state(current_.state).name;
}

bool Animator::isInState(const std::string& name) const {
    return currentStateName() == name;
}

float Animator::normalizedTime() const {
    if (!controller_ || current_.state < 0) return 0.f;
    return float(current_.time / lengthOf(current_.state));
}

void Animator::Rebind() {
    // The old parts go back to rest before the new lookup, while the binding still knows them.
    binding_.restoreRest();
    self_ = transform();
    binding_.setRoot(self_);
    bound_ = true;
}

// Never returns zero, since callers divide by it. A state without a clip counts as one second
// long, so its normalised time equals its seconds.
double Animator::lengthOf(int state) const {
    const AnimationClipPtr& c = controller_->state(state).clip;
    return c ? std::max(1e-4, double(c->length)) : 1.0;
}

WrapMode Animator::wrapOf(int state) const {
    const AnimationClipPtr& c = controller_->state(state).clip;
    return c ? c->wrapMode : WrapMode::ClampForever;
}

namespace {
// A condition slot not looked up yet.
constexpr int kSlotUnknown = std::numeric_limits<int>::min();
}  // namespace

// Recounts the conditions on each call and clears the slots when the machine or its counts differ,
// so the flat indices always stay within the array.
void Animator::fitConditionSlots(const AnimatorController& c) const {
    size_t conditions = 0;
    for (const AnimatorTransition& t : c.transitions()) conditions += t.conditions.size();
    if (slotsFor_ == &c && slotsTransitions_ == c.transitions().size() &&
        slotsConditions_ == conditions)
        return;
    conditionSlot_.assign(conditions, kSlotUnknown);
    slotsFor_ = &c;
    slotsTransitions_ = c.transitions().size();
    slotsConditions_ = conditions;
}

const Animator::Param* Animator::conditionParam(const AnimatorCondition& c, size_t flat) const {
    int& slot = conditionSlot_[flat];
    if (slot >= 0) {
        // The slot's entry still carries that name unless the machine's conditions changed.
        const Param& p = params_[size_t(slot)];
        if (p.name == c.parameter) return &p;
    } else if (slot != kSlotUnknown && -1 - slot == int(params_.size())) {
        // The list only grows, so an unchanged size proves the name is still missing.
        return nullptr;  // missing, and no parameter was added since
    }
    for (size_t i = 0; i < params_.size(); ++i)
        if (params_[i].name == c.parameter) {
            slot = int(i);
            return &params_[i];
        }
    // Missing among 3 parameters is stored as -4; once a fourth is added the sizes differ and the
    // next call searches again.
    slot = -1 - int(params_.size());
    return nullptr;
}

// All conditions must hold, so a transition without any passes. A parameter never set reads as 0,
// which satisfies IfNot but not Trigger.
bool Animator::conditionsHold(const AnimatorTransition& t, size_t flat) const {
    using Mode = AnimatorCondition::Mode;
    for (const AnimatorCondition& c : t.conditions) {
        const Param* p = conditionParam(c, flat++);
        float v = p ? p->value : 0.f;
        bool ok = false;
        switch (c.mode) {
            case Mode::If:
                ok = v != 0.f;
                break;
            case Mode::IfNot:
                ok = v == 0.f;
                break;
            case Mode::Trigger:
                ok = p && p->kind == Param::Kind::Trigger && v != 0.f;
                break;
            case Mode::Greater:
                ok = v > c.threshold;
                break;
            case Mode::Less:
                ok = v < c.threshold;
                break;
            case Mode::Equals:
                // Both sides are rounded, so 2.4 equals a threshold of 2.
                ok = std::lround(v) == std::lround(c.threshold);
                break;
            case Mode::NotEqual:
                ok = std::lround(v) != std::lround(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::exitTimeReached(const AnimatorTransition& t, double prevNorm, double curNorm) const {
    const double e = t.exitTime;
    // Without repeats there is a single exit moment, and the transition stays open from then on.
    // For an any-state transition the current state decides.
    if (!AnimationClip::loops(wrapOf(t.from >= 0 ? t.from : current_.state))) return curNorm >= e;
    // Lets an exit time of 0 pass at the very start; the search below looks strictly after
    // prevNorm and would wait a whole pass.
    if (prevNorm <= 0.0 && e <= 0.0) return true;
    // A repeating state leaves when a pass crosses the exit time.
    double k = std::max(0.0, std::floor(prevNorm - e) + 1.0);
    // With exit time 0.75, going from 1.7 to 1.8 gives k = 1 and 1.75 is crossed. Starting from
    // exactly 1.75 gives k = 2, so one crossing does not count twice.
    return e + k <= curNorm;
}

void Animator::begin(int state, float fadeSeconds, double startTime) {
    // With no fade time or nothing to fade from, the switch is immediate.
    if (!(fadeSeconds > 0.f) || current_.state < 0) {
        current_ = Playing{state, startTime};
        fading_ = false;
        sourceFrozen_ = false;
        return;
    }
    if (fading_) {
        // Interrupted in the middle of a fade: fade out of what is on the model now.
        freshOut();
        b_.assign(out_);
        sourceFrozen_ = true;
    } else {
        // The old state keeps its time and goes on moving during the fade.
        source_ = current_;
        sourceFrozen_ = false;
    }
    current_ = Playing{state, startTime};
    fading_ = true;
    fadeElapsed_ = 0.f;
    fadeLength_ = fadeSeconds;
}

// Starts from an empty pose, so a state without a clip yields just that. The offset shifts what is
// shown, not the state's time: 0.25 on a looping 2-second clip samples half a second ahead.
void Animator::sampleState(const Playing& p, Pose& pose) const {
    pose.clear();
    const AnimationClipPtr& clip = controller_->state(p.state).clip;
    if (!clip) return;
    double t = p.time;
    if (clip->loops()) t += double(cycleOffset) * lengthOf(p.state);
    clip->sample(clip->wrapTime(t, clip->wrapMode), pose);
}

void Animator::Update() {
    advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

void Animator::advance(float dt) {
    const AnimatorController* ctrl = controller_.get();
    if (!ctrl || ctrl->stateCount() == 0) return;
    // The pose and the parts are needed at the end; their loads run while the machine moves.

    out_.prefetch();
    binding_.prefetch();
    // Keeps the machine alive through the events, whatever the receivers do (only taken when
    // an event is due: nothing else here calls out).
    std::shared_ptr<const AnimatorController> keep;
    if (!bound_) Rebind();
    if (current_.state < 0 || current_.state >= ctrl->stateCount())
        current_ = Playing{ctrl->defaultState(), 0.0};

    // A held machine takes a zero step but still goes through the transitions and the posing
    // below. Negative steps are cut to zero.
    const double step = held_ ? 0.0 : std::max(0.0, double(dt) * double(speed));
    const int stateBefore = current_.state;
    const AnimatorState& st = ctrl->state(current_.state);
    const double len = lengthOf(current_.state);
    const double prevTime = current_.time;
    current_.time += step * double(st.speed);
    const double prevNorm = prevTime / len;
    const double curNorm = current_.time / len;

    if (fading_) {
        if (!sourceFrozen_) source_.time += step * double(ctrl->state(source_.state).speed);
        // The fade runs on the machine's speed, not on that of either state.
        fadeElapsed_ += float(step);
        // Ended before the transitions are tested, so the current state's own transitions can fire
        // in this same frame.
        if (fadeElapsed_ >= fadeLength_) {
            fading_ = false;
            sourceFrozen_ = false;
        }
    }

    if (st.clip && !st.clip->events.empty() && current_.time > prevTime) {
        // Holding the old machine also keeps its address from being reused, so the comparisons
        // with ctrl below remain meaningful.
        keep = controller_;
        const AnimationClipPtr clip = st.clip;
        // The same shift as in sampleState, so events fire at the moment the shown pose reaches
        // them.
        double off = clip->loops() ? double(cycleOffset) * len : 0.0;
        // Events come from the current state alone; a state fading out fires none.
        clip->fireEvents(prevTime + off, current_.time + off, clip->wrapMode, gameObject());
    }

    // Any-state transitions first (they may cut into a fade), then the state's own.
    if (controller_.get() == ctrl && current_.state == stateBefore) {
        fitConditionSlots(*ctrl);
        const AnimatorTransition* chosen = nullptr;
        for (int pass = 0; pass < 2 && !chosen; ++pass) {
            size_t flat = 0;  // the place of the transition's first condition
            for (const AnimatorTransition& t : ctrl->transitions()) {
                const size_t first = flat;
                // Counted before any continue, so that later transitions keep their right place in
                // conditionSlot_.
                flat += t.conditions.size();
                if (pass == 0 ? t.from != -1 : t.from != current_.state) continue;
                // During a fade only any-state transitions may interrupt.
                if (pass == 1 && fading_) break;
                if (t.from == -1 && t.to == current_.state && !t.canTransitionToSelf) continue;
                if (!conditionsHold(t, first)) continue;
                if (t.hasExitTime && !exitTimeReached(t, prevNorm, curNorm)) continue;
                // The first match in the machine's order wins.
                chosen = &t;
                break;
            }
        }
        if (chosen) {
            // Only the chosen transition uses up its triggers; those tested by others stay set for
            // a later frame.
            for (const AnimatorCondition& c : chosen->conditions)
                if (c.mode == AnimatorCondition::Mode::Trigger) ResetTrigger(c.parameter);
            begin(chosen->to, chosen->duration, 0.0);
        }
    }

    if (controller_.get() != ctrl) return;  // a receiver swapped the machine; the next frame poses
    // A model a camera sees already is posed now, while its parts are at hand; the others
    // wait for the end of the frame, when the cameras look again.
    AnimatorCulling* culling = cullUnseen ? AnimatorCulling::find() : nullptr;
    // Clearing the pointer selects the path that poses the model immediately.
    if (culling && (!culling->enabled || culling->seenNow(this))) culling = nullptr;
    outStale_ = false;
    if (fading_) {
        sampleState(current_, a_);
        // A frozen source already has its pose in b_, and sampling would overwrite it.
        if (!sourceFrozen_) sampleState(source_, b_);
        // 0.1 s into a 0.4 s fade gives 0.25. A fade begun in this call has weight 0, so the frame
        // still shows the source alone.
        float w = fadeLength_ > 0.f ? std::clamp(fadeElapsed_ / fadeLength_, 0.f, 1.f) : 1.f;
        out_.assign(b_);
        out_.blendToward(a_, w);
    } else if (culling) {
        // Outside a fade the pose follows from the state and its time alone.
        pending_ = current_;
        // Only a note is taken; frames held in a row overwrite pending_, and just the last is ever
        // sampled. A fade is blended at once because it also depends on b_, which can change.
        outStale_ = true;
    } else {
        sampleState(current_, out_);
    }
    if (culling) {
        // An animator already on the list is not added twice; it simply carries a newer pose.
        if (!heldBy_) culling->add(this);
        return;
    }
    // Leaves the culling list first, since the model is about to get its current pose here.
    release();
    binding_.apply(out_);
}

}  // namespace eng
