/*
 * Moves a content rect by drag, by scrollBy or by coasting, in each case through its
 * anchoredPosition, and then has clampContent pull it back over the viewport. While dragging_ is
 * set, pointerDrag moves the content and LateUpdate derives velocity_ from the distance covered
 * since prevPosition_. After pointerUp, LateUpdate spends that velocity instead. pointerDown has
 * to come first, because it resets both the velocity and the reference position.
 */
#include "platform/ui/UIScrollView.h"

#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UICanvasGroup.h"

namespace eng {
namespace {
// Content's parent frame: where anchoredPosition lives.
UiFrame parentFrameOf(const RectTransform* c) {
    // anchoredPosition is measured in the parent's units, so the parent's frame converts to it;
    // without a parent RectTransform the content's own frame stands in.
    Transform* p = c->transform()->parent();
    if (p) {
        if (auto* pr = p->gameObject()->GetComponent<RectTransform>()) return pr->frame();
    }
    UiFrame f = c->frame();
    return f;
}
}  // namespace

bool UIScrollView::acceptsPointer() const {
    return interactable && UICanvasGroup::interactableAt(gameObject());
}

void UIScrollView::scrollBy(const glm::vec2& delta) {
    RectTransform* c = content.get();
    if (!c) return;
    glm::vec2 d = delta;
    if (!horizontal) d.x = 0.f;
    if (!vertical) d.y = 0.f;
    c->anchoredPosition += d;
    clampContent();
}

glm::vec2 UIScrollView::clampContent() {
    RectTransform* c = content.get();
    auto* view = gameObject()->GetComponent<RectTransform>();
    if (!c || !view || movementType != MovementType::Clamped) return glm::vec2(0.f);
    UiFrame vf = view->frame();
    UiFrame cf = c->frame();
    // Content corners in viewport units.
    glm::vec2 a = vf.toLocalPoint(cf.toScreenPoint({cf.localRect.x, cf.localRect.y}));
    glm::vec2 b = vf.toLocalPoint(
        cf.toScreenPoint({cf.localRect.x + cf.localRect.z, cf.localRect.y + cf.localRect.w}));
    glm::vec2 cMin = glm::min(a, b), cMax = glm::max(a, b);
    glm::vec2 vMin{vf.localRect.x, vf.localRect.y};
    glm::vec2 vMax = vMin + glm::vec2(vf.localRect.z, vf.localRect.w);
    glm::vec2 fix{0.f};
    // x: content wider than the view must cover it; narrower sticks to the left edge.
    if (cMax.x - cMin.x >= vMax.x - vMin.x) {
        // Content this wide can leave a gap on one side only. With a view of 0..100, content at
        // 20..320 gives fix.x = -20 and content at -230..70 gives +30.
        if (cMin.x > vMin.x)
            fix.x = vMin.x - cMin.x;
        else if (cMax.x < vMax.x)
            fix.x = vMax.x - cMax.x;
    } else {
        fix.x = vMin.x - cMin.x;
    }
    // y: taller content covers the view; shorter sticks to the top edge.
    if (cMax.y - cMin.y >= vMax.y - vMin.y) {
        if (cMax.y < vMax.y)
            fix.y = vMax.y - cMax.y;
        else if (cMin.y > vMin.y)
            fix.y = vMin.y - cMin.y;
    } else {
        fix.y = vMax.y - cMax.y;
    }
    if (!horizontal) fix.x = 0.f;
    if (!vertical) fix.y = 0.f;
    if (fix == glm::vec2(0.f)) return fix;
    // Viewport units -> content parent units.
    UiFrame pf = parentFrameOf(c);
    // The zero third component leaves out the translation, because fix is a distance and not a
    // point.
    glm::vec2 screen = glm::vec2(vf.toScreen * glm::vec3(fix, 0.f));
    glm::vec2 inParent = pf.toLocalVector(screen);
    c->anchoredPosition += inParent;
    if (!dragging_) {  // coasting stops at the edge it hits
        if (fix.x != 0.f) velocity_.x = 0.f;
        if (fix.y != 0.f) velocity_.y = 0.f;
    }
    return inParent;
}

void UIScrollView::LateUpdate() {
    RectTransform* c = content.get();
    float dt = Time::unscaledDeltaTime();
    if (!c) {
        velocity_ = glm::vec2(0.f);
        return;
    }
    if (dt <= 0.f) return;
    if (dragging_) {
        // The speed follows the finger, easing towards the latest movement.
        glm::vec2 now = c->anchoredPosition;
        // At dt = 0.02 the newest speed weighs 0.2 and the old one 0.8; the cap at 1 keeps long
        // frames from overshooting. The position already includes clamping, so pushing against an
        // edge counts as no movement.
        velocity_ = glm::mix(velocity_, (now - prevPosition_) / dt, std::min(1.f, dt * 10.f));
        prevPosition_ = now;
        return;
    }
    if (!inertia || velocity_ == glm::vec2(0.f)) return;
    c->anchoredPosition += velocity_ * dt;
    // The power of dt makes the slowdown independent of the frame rate: at 0.135, a speed of 100
    // drops to 13.5 after one second.
    velocity_ *= std::pow(decelerationRate, dt);
    // The decay alone only approaches zero, so a slow remainder is cut off here.
    if (glm::length(velocity_) < 1.f) velocity_ = glm::vec2(0.f);
    clampContent();
}

void UIScrollView::pointerDown(const UiPointer&) {
    dragging_ = true;
    velocity_ = glm::vec2(0.f);
    if (RectTransform* c = content.get()) prevPosition_ = c->anchoredPosition;
}

void UIScrollView::pointerDrag(const UiPointer& p) {
    RectTransform* c = content.get();
    if (!c) return;
    glm::vec2 d = parentFrameOf(c).toLocalVector(p.delta);
    if (!horizontal) d.x = 0.f;
    if (!vertical) d.y = 0.f;
    c->anchoredPosition += d;
    clampContent();
}

void UIScrollView::pointerUp(const UiPointer&) {
    dragging_ = false;
    if (!inertia) velocity_ = glm::vec2(0.f);
}

void UIScrollView::pointerCancel() {
    dragging_ = false;
    velocity_ = glm::vec2(0.f);
}

}  // namespace eng
