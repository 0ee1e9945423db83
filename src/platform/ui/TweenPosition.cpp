/*
 * Interpolates a position and writes it to the RectTransform's anchoredPosition or else to the
 * Transform.
 */
#include "platform/ui/TweenPosition.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace eng {

glm::vec3 TweenPosition::value() const {
    return glm::mix(from, to, applyEase(method, tweenFactor()));
}

void TweenPosition::OnUpdate(float f, bool) {
    glm::vec3 v = glm::mix(from, to, f);
    // For an interface element z is dropped, and the Transform's position isn't set.
    if (auto* r = gameObject()->GetComponent<RectTransform>())
        r->anchoredPosition = glm::vec2(v);
    else
        transform()->setLocalPosition(v);
}

}  // namespace eng
