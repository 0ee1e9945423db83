#pragma once
// A component with an enabled flag and the engine's call-backs. Only the call-backs that a
// class overrides are visited each frame.
#include <any>
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/scene/Component.h"
#include "platform/time/Sequence.h"

namespace eng {

struct Collision;
class Collider;

// The per-frame call-backs the world keeps a list of behaviours for.
enum class CallbackList : uint8_t { FixedUpdate, Update, LateUpdate, OnGUI };
constexpr size_t kCallbackListCount = 4;

// Bits naming the per-frame call-backs a class overrides (one per list), and whether it
// overrides any contact or any trigger call-back (physics tells only those).
enum CallbackBits : uint32_t {
    kCbFixedUpdate = 1u << unsigned(CallbackList::FixedUpdate),
    kCbUpdate = 1u << unsigned(CallbackList::Update),
    kCbLateUpdate = 1u << unsigned(CallbackList::LateUpdate),
    kCbOnGUI = 1u << unsigned(CallbackList::OnGUI),
    kCbCollision = 1u << kCallbackListCount,
    kCbTrigger = 1u << (kCallbackListCount + 1),
};

class Behaviour : public Component {
  public:
    Behaviour() { kind_ = ObjectKind::Behaviour; }
    ~Behaviour() override = default;

    // Called once when the component first becomes part of an active object.
    virtual void Awake() {}
    // Called each time the component becomes active and enabled.
    virtual void OnEnable() {}
    // Called before the first Update of the component.
    virtual void Start() {}
    // Called every fixed step of 0.02 s of scaled time.
    virtual void FixedUpdate() {}
    // Called once a frame.
    virtual void Update() {}
    // Called once a frame after every Update, invocation and sequence.
    virtual void LateUpdate() {}
    // Called on each immediate-mode interface pass.
    virtual void OnGUI() {}
    // Called each time the component stops being active and enabled.
    virtual void OnDisable() {}
    // Called when the component or its object is destroyed.
    virtual void OnDestroy() {}
    // Called on a pooled copy each time the world hands it out again (after OnEnable); a
    // fresh copy gets Start instead.
    virtual void OnReuse() {}
    // Contact call-backs (physics).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    // Trigger call-backs (physics).
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}

    // The enabled flag.
    bool enabled() const { return enabled_; }
    // Enables or disables the component (OnEnable / OnDisable follow when the object is active).
    void setEnabled(bool e);
    // True when enabled and the object is active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

    // Calls the named method after delay seconds of scaled time.
    void Invoke(const std::string& method, float delay);
    // Calls the named method after delay seconds and then every rate seconds.
    void InvokeRepeating(const std::string& method, float delay, float rate);
    // Cancels every pending invocation of this component.
    void CancelInvoke();
    // Cancels the pending invocations of one method.
    void CancelInvoke(const std::string& method);
    // True when an invocation of the method is pending.
    bool IsInvoking(const std::string& method) const;
    // True when any invocation of this component is pending.
    bool IsInvoking() const;

    // Starts a step sequence owned by this component (runs to its first wait at once).
    SequenceHandle StartSequence(Sequence seq);
    // Stops one sequence.
    void StopSequence(SequenceHandle h);
    // Stops every sequence of this component.
    void StopAllSequences();

    // Calls the named method of this component's class, if it has one.
    bool CallMethod(const std::string& method, const std::any& arg = {});

    // Which call-backs the class overrides (set when the component is added).
    uint32_t callbackBits() const { return callbacks_; }

  private:
    friend class GameObject;
    friend class World;
    bool enabled_ = true;
    bool live_ = false;  // active and enabled, in the call-back lists
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    uint32_t callbacks_ = 0;
    int32_t listSlot_[kCallbackListCount] = {-1, -1, -1, -1};  // place in each list
};

// The component as a behaviour, or nullptr (no dynamic_cast).
inline Behaviour* asBehaviour(Component* c) {
    return c && c->kind() == ObjectKind::Behaviour ? static_cast<Behaviour*>(c) : nullptr;
}

// Works out at compile time which per-frame, contact and trigger call-backs T overrides.
template <class T>
constexpr uint32_t callbackBitsOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>)
        m |= kCbFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) m |= kCbUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>)
        m |= kCbLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Behaviour::*)()>) m |= kCbOnGUI;
    using OnContact = void (Behaviour::*)(const Collision&);
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), OnContact> ||
                  !std::is_same_v<decltype(&T::OnCollisionStay), OnContact> ||
                  !std::is_same_v<decltype(&T::OnCollisionExit), OnContact>)
        m |= kCbCollision;
    using OnTrigger = void (Behaviour::*)(Collider*);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), OnTrigger> ||
                  !std::is_same_v<decltype(&T::OnTriggerStay), OnTrigger> ||
                  !std::is_same_v<decltype(&T::OnTriggerExit), OnTrigger>)
        m |= kCbTrigger;
    return m;
}

}  // namespace eng
