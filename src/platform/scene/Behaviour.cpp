/*
 * Passes a behaviour's requests on to the current World: changes of the enabled flag go to its
 * activation hooks, timed calls and sequences to its scheduler. The flag is the only state changed
 * here. Calls by name go through the class's method table instead.
 */
#include "platform/scene/Behaviour.h"

#include "platform/scene/World.h"

namespace eng {

void Behaviour::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // Before the component is attached only the flag is stored, and no call-back follows.
    if (!gameObject()) return;
    if (e)
        World::current().onBehaviourActivated(this);
    else
        World::current().onBehaviourDeactivated(this);
}

void Behaviour::Invoke(const std::string& method, float delay) {
    // The negative rate stands for a single call; InvokeRepeating passes its period here.
    World::current().scheduler().invoke(this, method, delay, -1.f);
}

void Behaviour::InvokeRepeating(const std::string& method, float delay, float rate) {
    World::current().scheduler().invoke(this, method, delay, rate);
}

// A null name selects every invocation of this component.
void Behaviour::CancelInvoke() { World::current().scheduler().cancelInvoke(this, nullptr); }
void Behaviour::CancelInvoke(const std::string& method) {
    World::current().scheduler().cancelInvoke(this, &method);
}
bool Behaviour::IsInvoking(const std::string& method) const {
    return World::current().scheduler().isInvoking(this, &method);
}
bool Behaviour::IsInvoking() const { return World::current().scheduler().isInvoking(this, nullptr); }

SequenceHandle Behaviour::StartSequence(Sequence seq) {
    return World::current().scheduler().startSequence(this, std::move(seq));
}
void Behaviour::StopSequence(SequenceHandle h) { World::current().scheduler().stopSequence(h); }
void Behaviour::StopAllSequences() { World::current().scheduler().stopSequencesOf(this); }

bool Behaviour::CallMethod(const std::string& method, const std::any& arg) {
    const MethodTable::Fn* fn = methodTable().find(method);
    if (!fn) return false;
    (*fn)(this, arg);
    return true;
}

}  // namespace eng
