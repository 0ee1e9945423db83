/*
 * Computes where an element lies by composing frames from the root canvas down to it. frame()
 * collects the ancestors and applies childFrame to each; size, screen box and centre are read from
 * the result, with y flipped for the screen values. Nothing is cached here, so each query walks
 * the hierarchy again and sees the current anchors and Transforms.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <vector>

#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"

namespace eng {

RectTransform* RectTransform::of(GameObject* go) {
    if (!go) return nullptr;
    if (auto* r = go->GetComponent<RectTransform>()) return r;
    return go->AddComponent<RectTransform>();
}

void RectTransform::setAnchors(const glm::vec2& min, const glm::vec2& max) {
    anchorMin = min;
    anchorMax = max;
}

// Right and top are negated because offsets count rightward and upward from the upper-right
// anchor. In an 800 x 600 parent, insets 10, 20, 30, 40 give sizeDelta (-40, -60) and a 760 x 540
// rect.
void RectTransform::stretch(float left, float bottom, float right, float top) {
    anchorMin = {0.f, 0.f};
    anchorMax = {1.f, 1.f};
    setOffsetMin({left, bottom});
    setOffsetMax({-right, -top});
}

void RectTransform::place(const glm::vec2& anchor, const glm::vec2& pivotFraction,
                          const glm::vec2& position, const glm::vec2& size) {
    anchorMin = anchorMax = anchor;
    pivot = pivotFraction;
    anchoredPosition = position;
    sizeDelta = size;
}

glm::vec2 RectTransform::offsetMin() const {
    return anchoredPosition - sizeDelta * pivot;
}

glm::vec2 RectTransform::offsetMax() const {
    return anchoredPosition + sizeDelta * (glm::vec2(1.f) - pivot);
}

void RectTransform::setOffsetMin(const glm::vec2& v) {
    // The far corner is read before sizeDelta changes, and the position uses the new size. With
    // pivot 0.5, position 0 and size 100, moving the corner from -50 to -30 gives size 80 and
    // position 10.
    glm::vec2 max = offsetMax();
    sizeDelta = max - v;
    anchoredPosition = v + sizeDelta * pivot;
}

void RectTransform::setOffsetMax(const glm::vec2& v) {
    glm::vec2 min = offsetMin();
    sizeDelta = v - min;
    anchoredPosition = min + sizeDelta * pivot;
}

// The new frame's origin is the element's pivot, so rotation and scale act about it and localRect
// starts at -pivot * size. Example on x: parent -400..400, anchors 0 and 1, pivot 0.5, sizeDelta
// -20 and no offset give width 780 and the pivot at 0.
UiFrame RectTransform::childFrame(const UiFrame& parent, const RectTransform* r,
                                  const Transform* tr) {
    if (!r) {
        UiFrame f = parent;  // an element without layout data covers its parent
        return f;
    }
    const glm::vec4& p = parent.localRect;
    glm::vec2 pPos{p.x, p.y}, pSize{p.z, p.w};
    glm::vec2 a0 = pPos + r->anchorMin * pSize;
    glm::vec2 a1 = pPos + r->anchorMax * pSize;
    glm::vec2 size = (a1 - a0) + r->sizeDelta;
    glm::vec2 at = a0 + (a1 - a0) * r->pivot + r->anchoredPosition;

    float angle = 0.f;
    glm::vec2 scale{1.f};
    if (tr) {
        angle = glm::radians(tr->localEulerAngles().z);
        scale = glm::vec2(tr->localScale());
    }
    float c = std::cos(angle), s = std::sin(angle);
    // translate(at) * rotate(angle) * scale(scale), column-major
    glm::mat3 local(c * scale.x, s * scale.x, 0.f, -s * scale.y, c * scale.y, 0.f, at.x, at.y, 1.f);
    UiFrame f;
    f.toScreen = parent.toScreen * local;
    f.localRect = {-r->pivot.x * size.x, -r->pivot.y * size.y, size.x, size.y};
    return f;
}

UiFrame RectTransform::frame() const {
    // Ancestors up to (and including) the root canvas, then work down.
    std::vector<const Transform*> chain;
    const Canvas* rootCanvas = nullptr;
    for (const Transform* t = transform(); t; t = t->parent()) {
        chain.push_back(t);
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) {
            if (c->isRootCanvas()) {
                rootCanvas = c;
                break;
            }
        }
    }
    UiFrame f;
    size_t start = chain.size();
    if (rootCanvas) {
        f = rootCanvas->rootFrame();
        --start;  // the canvas object covers the screen
    } else {
        f = UiFrame::root(float(Input::screenWidth()), float(Input::screenHeight()), 1.f);
    }
    // Nearest to the root first, as each frame builds on its parent's. For the root canvas itself
    // start is 0 and its own frame is returned.
    for (size_t i = start; i-- > 0;) {
        const Transform* t = chain[i];
        f = childFrame(f, t->gameObject()->GetComponent<RectTransform>(), t);
    }
    return f;
}

glm::vec2 RectTransform::rectSize() const {
    UiFrame f = frame();
    return {f.localRect.z, f.localRect.w};
}

glm::vec4 RectTransform::screenRect() const {
    return flipBox(frame().screenBounds(), float(Input::screenHeight()));
}

glm::vec2 RectTransform::screenCenter() const {
    glm::vec2 c = frame().screenCenter();
    return {c.x, float(Input::screenHeight()) - c.y};
}

// Keeps going after a match so that the topmost canvas wins.
Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

}  // namespace eng
