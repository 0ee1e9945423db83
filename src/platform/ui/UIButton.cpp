/*
 * Turns pointer events into clicks and picks the matching tint. A press sets pressed_, sliding off
 * sets cancelled_ until the next press, and a release needs both in the right state to reach
 * invokeClick().
 */
#include "platform/ui/UIButton.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/UICanvasGroup.h"
#include "platform/ui/UIGraphic.h"

namespace eng {

int UIButton::addOnClick(std::function<void()> fn) {
    return onClick_.add(std::move(fn));
}

bool UIButton::removeOnClick(int id) {
    return onClick_.remove(id);
}

void UIButton::removeAllListeners() {
    onClick_.clear();
}

void UIButton::invokeClick() {
    // A handler may destroy this button, so the reference is checked before any member is read
    // again.
    Ref<UIButton> self(this);
    onClick_.invoke();
    if (self && dispatcher && !actionText.empty()) dispatcher(actionText);
}

bool UIButton::IsInteractable() const {
    return interactable && UICanvasGroup::interactableAt(gameObject());
}

glm::vec4 UIButton::currentTint() const {
    if (!IsInteractable()) return disabledColor;
    return isPressed() ? pressedColor : normalColor;
}

UIGraphic* UIButton::graphic() const {
    if (UIGraphic* g = targetGraphic.get()) return g;
    return GetComponent<UIGraphic>();
}

void UIButton::pointerDown(const UiPointer&) {
    pressed_ = true;
    cancelled_ = false;
}

void UIButton::pointerHeld(const UiPointer& p) {
    if (pressed_ && !p.over) cancelled_ = true;  // leaving the button gives up the click
}

void UIButton::pointerUp(const UiPointer& p) {
    // Interactability is checked again because it may have changed during the press. The flags are
    // cleared before the handlers run, so they see a released button.
    bool click = pressed_ && !cancelled_ && p.over && IsInteractable();
    pressed_ = cancelled_ = false;
    if (click) invokeClick();
}

void UIButton::pointerCancel() {
    pressed_ = cancelled_ = false;
}

void UIButton::OnDisable() {
    pressed_ = cancelled_ = false;
}

}  // namespace eng
