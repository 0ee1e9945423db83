/*
 * Turns a held pointer into a clamped handle offset and axes, and reports them through
 * JoystickEvents. pointerDown and pointerHeld both call follow and then raise a move only if the
 * axes are non-zero. Lifting, cancelling and disabling all end in letGo, whose held_ check limits
 * move end to one per hold.
 */
#include "platform/kits/Joystick.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"

namespace eng {

float VirtualJoystick::travel() const {
    if (radius > 0.f) return radius;
    auto* rt = gameObject()->GetComponent<RectTransform>();
    glm::vec2 s = rt ? rt->rectSize() : glm::vec2(0.f);
    return std::min(s.x, s.y) * 0.5f;
}

void VirtualJoystick::draw(const UiDrawContext& ctx) const {
    const glm::vec4& r = ctx.frame.localRect;
    UiDrawCommand base = ctx.make(UiDrawCommand::Sprite, r, finalColor());
    base.sprite = baseSprite;
    ctx.add(std::move(base));
    float d = std::min(r.z, r.w) * handleSize;
    glm::vec2 c{r.x + r.z * 0.5f + offset_.x, r.y + r.w * 0.5f + offset_.y};
    glm::vec4 hc = handleColor;
    hc.w *= alpha;
    UiDrawCommand handle =
        ctx.make(UiDrawCommand::Sprite, {c.x - d * 0.5f, c.y - d * 0.5f, d, d}, hc);
    handle.sprite = handleSprite;
    ctx.add(std::move(handle));
}

void VirtualJoystick::follow(const UiPointer& p) {
    auto* rt = gameObject()->GetComponent<RectTransform>();
    if (!rt) return;
    UiFrame f = rt->frame();
    glm::vec2 centre{f.localRect.x + f.localRect.z * 0.5f, f.localRect.y + f.localRect.w * 0.5f};
    glm::vec2 off = f.toLocalPoint(p.position) - centre;
    float r = travel();
    if (r <= 0.f) return;
    float len = glm::length(off);
    // With r = 50, an offset of (60, 80) has length 100 and is scaled to (30, 40), which gives
    // axes (0.6, 0.8).
    if (len > r) off *= r / len;
    offset_ = off;
    glm::vec2 a = off / r;
    // The dead zone affects the axes only: the handle still shows a small offset, and values just
    // past the zone are not rescaled.
    axes_ = glm::length(a) < deadZone ? glm::vec2(0.f) : a;
}

void VirtualJoystick::pointerDown(const UiPointer& p) {
    held_ = true;
    follow(p);
    if (axes_ != glm::vec2(0.f)) JoystickEvents::raiseMove(joystickName, axes_.x, axes_.y);
}

void VirtualJoystick::pointerHeld(const UiPointer& p) {
    if (!held_) return;
    follow(p);
    if (axes_ != glm::vec2(0.f)) JoystickEvents::raiseMove(joystickName, axes_.x, axes_.y);
}

void VirtualJoystick::letGo() {
    if (!held_) return;
    // Cleared before the event, so a listener that disables this object does not cause a second
    // move end.
    held_ = false;
    offset_ = axes_ = glm::vec2(0.f);
    JoystickEvents::raiseMoveEnd(joystickName);
}

void VirtualJoystick::pointerUp(const UiPointer&) {
    letGo();
}

void VirtualJoystick::pointerCancel() {
    letGo();
}

void VirtualJoystick::OnDisable() {
    letGo();
}

}  // namespace eng
