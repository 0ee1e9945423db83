/*
 * Interpolates a field of view and passes it to a target looked up again on every update; with
 * none found, the update does nothing.
 */
#include "platform/ui/TweenFOV.h"

#include <glm/glm.hpp>

#include "platform/os/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/FieldOfViewTarget.h"

namespace eng {

void TweenFOV::setTarget(Component* c) {
    // A rejected component also clears the earlier target, so target() goes back to searching this
    // object.
    if (c && !dynamic_cast<FieldOfViewTarget*>(c)) {
        Log::warn("field-of-view tween: the target has no field of view");
        target_.reset();
        return;
    }
    target_ = Ref<Component>(c);
}

FieldOfViewTarget* TweenFOV::target() const {
    if (Component* c = target_.get()) return dynamic_cast<FieldOfViewTarget*>(c);
    if (!gameObject()) return nullptr;
    for (Component* c : gameObject()->components())
        if (auto* t = dynamic_cast<FieldOfViewTarget*>(c)) return t;
    return nullptr;
}

float TweenFOV::value() const {
    return glm::mix(from, to, applyEase(method, tweenFactor()));
}

void TweenFOV::OnUpdate(float f, bool) {
    if (FieldOfViewTarget* t = target()) t->setFieldOfView(glm::mix(from, to, f));
}

}  // namespace eng
