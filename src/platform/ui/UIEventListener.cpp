/*
 * Forwards pointer events to optional call-backs, using pressed_ to report the end of a press
 * once.
 */
#include "platform/ui/UIEventListener.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace eng {

UIEventListener* UIEventListener::Get(GameObject* go) {
    if (!go) return nullptr;
    if (auto* l = go->GetComponent<UIEventListener>()) return l;
    return go->AddComponent<UIEventListener>();
}

void UIEventListener::pointerDown(const UiPointer&) {
    pressed_ = true;
    if (onPress) onPress(true);
}

void UIEventListener::pointerDrag(const UiPointer& p) {
    if (onDrag) onDrag(p.delta);
}

void UIEventListener::pointerUp(const UiPointer& p) {
    if (!pressed_) return;
    // Cleared before the call-backs, so a nested release or cancel does nothing.
    pressed_ = false;
    Ref<UIEventListener> self(this);
    if (onPress) onPress(false);
    // An earlier call-back may have destroyed the listener, so it is checked before each further
    // one.
    if (self && onRelease) onRelease();
    if (self && p.over && onClick) onClick();
}

// Ends the press like a release, but without a click.
void UIEventListener::pointerCancel() {
    if (!pressed_) return;
    pressed_ = false;
    Ref<UIEventListener> self(this);
    if (onPress) onPress(false);
    if (self && onRelease) onRelease();
}

}  // namespace eng
