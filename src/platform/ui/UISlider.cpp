/*
 * Turns a finger position or a caller's number into a stored value and mirrors it in the anchors
 * of the fill and the handle. Pointer input becomes a fraction of the rect, then a value in the
 * range, and ends in set, which the public setters share. The pointer methods do not check
 * interactability themselves; acceptsPointer reports it to the caller.
 */
#include "platform/ui/UISlider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvasGroup.h"

namespace eng {

void UISlider::Awake() {
    updateVisuals();
}

void UISlider::set(float v, bool notify) {
    // std::clamp needs ordered bounds, and minValue may be the larger one.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    // Runs even for an unchanged value, since a new range moves the handle, and before the
    // call-backs, so listeners find the slider up to date.
    updateVisuals();
    if (changed && notify) onValueChanged.invoke(value_);
}

void UISlider::setValue(float v) {
    set(v, true);
}

void UISlider::setValueWithoutNotify(float v) {
    set(v, false);
}

float UISlider::normalizedValue() const {
    if (maxValue == minValue) return 0.f;
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void UISlider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f));
}

void UISlider::setRange(float min, float max) {
    minValue = min;
    maxValue = max;
    set(value_, true);
}

bool UISlider::IsInteractable() const {
    return interactable && UICanvasGroup::interactableAt(gameObject());
}

void UISlider::updateVisuals() {
    float t = normalizedValue();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (RectTransform* f = fillRect.get()) {
        // At t = 0.25 the fill spans 0..0.25, or 0.75..1 when reversed. The other axis keeps its
        // anchors.
        f->anchorMin[axis] = reversed ? 1.f - t : 0.f;
        f->anchorMax[axis] = reversed ? 1.f : t;
    }
    if (RectTransform* h = handleRect.get()) {
        float at = reversed ? 1.f - t : t;
        h->anchorMin[axis] = h->anchorMax[axis] = at;
    }
}

void UISlider::setFromPointer(const UiPointer& p) {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    UiFrame f = rt->frame();
    glm::vec2 l = f.toLocalPoint(p.position);
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float len = vertical ? f.localRect.w : f.localRect.z;
    if (len <= 0.f) return;
    // With a rect starting at -100 and 200 long, a finger at -50 gives 0.25. Positions past the
    // ends are clamped by setNormalizedValue.
    float t = vertical ? (l.y - f.localRect.y) / len : (l.x - f.localRect.x) / len;
    setNormalizedValue(reversed ? 1.f - t : t);
}

void UISlider::pointerDown(const UiPointer& p) {
    setFromPointer(p);
}

void UISlider::pointerDrag(const UiPointer& p) {
    setFromPointer(p);
}

}  // namespace eng
