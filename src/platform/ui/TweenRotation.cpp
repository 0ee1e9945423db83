/*
 * Interpolates Euler angles per axis before making the quaternion, so 350 to 10 turns back through
 * 180.
 */
#include "platform/ui/TweenRotation.h"

#include "platform/scene/Transform.h"

namespace eng {

glm::vec3 TweenRotation::value() const {
    return glm::mix(from, to, applyEase(method, tweenFactor()));
}

void TweenRotation::OnUpdate(float f, bool) {
    transform()->setLocalRotation(Transform::eulerToQuat(glm::mix(from, to, f)));
}

}  // namespace eng
