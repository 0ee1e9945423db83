/*
 * Writes the interpolated alpha to the canvas group, or to the graphics when there is none.
 */
#include "platform/ui/TweenAlpha.h"

#include <glm/glm.hpp>

#include "platform/scene/GameObject.h"
#include "platform/ui/UICanvasGroup.h"
#include "platform/ui/UIGraphic.h"

namespace eng {

float TweenAlpha::value() const {
    return glm::mix(from, to, applyEase(method, tweenFactor()));
}

void TweenAlpha::OnUpdate(float f, bool) {
    float a = glm::mix(from, to, f);
    if (auto* g = gameObject()->GetComponent<UICanvasGroup>()) {
        g->alpha = a;
        // Stopping here leaves the graphics' own alpha untouched when a group takes the fade.
        return;
    }
    for (UIGraphic* gr : gameObject()->GetComponents<UIGraphic>()) gr->alpha = a;
}

}  // namespace eng
