/*
 * Interpolates the scale per axis and writes it to the object's Transform on each update.
 */
#include "platform/ui/TweenScale.h"

#include "platform/scene/Transform.h"

namespace eng {

glm::vec3 TweenScale::value() const {
    return glm::mix(from, to, applyEase(method, tweenFactor()));
}

void TweenScale::OnUpdate(float f, bool) {
    transform()->setLocalScale(glm::mix(from, to, f));
}

}  // namespace eng
