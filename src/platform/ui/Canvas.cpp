#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"

namespace eng {

float Canvas::scaleFor(const glm::vec2& screen, const glm::vec2& ref, float match) {
    if (screen.x <= 0 || screen.y <= 0 || ref.x <= 0 || ref.y <= 0) return 1.f;
    float m = glm::clamp(match, 0.f, 1.f);
    float logW = std::log2(screen.x / ref.x), logH = std::log2(screen.y / ref.y);
    return std::exp2((1.f - m) * logW + m * logH);
}

float Canvas::scaleFactor() const {
    if (scaleMode == ScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0 ? constantScaleFactor : 1.f;
    return scaleFor({float(Input::screenWidth()), float(Input::screenHeight())},
                    referenceResolution, matchWidthOrHeight);
}

glm::vec2 Canvas::canvasSize() const {
    float s = scaleFactor();
    return {float(Input::screenWidth()) / s, float(Input::screenHeight()) / s};
}

UiFrame Canvas::rootFrame() const {
    return UiFrame::root(float(Input::screenWidth()), float(Input::screenHeight()), scaleFactor());
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

}  // namespace eng
