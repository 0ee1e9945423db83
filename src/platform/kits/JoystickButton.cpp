/*
 * Keeps one pressed flag between pointer calls and turns its changes into press and release
 * events. Up, cancel and disable share release, which does nothing unless the button is pressed,
 * so a press is never followed by two release events.
 */
#include "platform/kits/JoystickButton.h"

namespace eng {

void VirtualButton::draw(const UiDrawContext& ctx) const {
    glm::vec4 c = finalColor();
    if (pressed_) c *= pressedColor;
    UiDrawCommand cmd = ctx.make(sprite.empty() ? UiDrawCommand::Rect : UiDrawCommand::Sprite,
                                 ctx.frame.localRect, c);
    cmd.sprite = sprite;
    ctx.add(std::move(cmd));
}

void VirtualButton::pointerDown(const UiPointer&) {
    if (pressed_) return;
    pressed_ = true;
    JoystickEvents::raisePress(buttonName);
}

void VirtualButton::release() {
    if (!pressed_) return;
    pressed_ = false;
    JoystickEvents::raiseRelease(buttonName);
}

void VirtualButton::pointerUp(const UiPointer&) {
    release();
}

void VirtualButton::pointerCancel() {
    release();
}

void VirtualButton::OnDisable() {
    release();
}

}  // namespace eng
