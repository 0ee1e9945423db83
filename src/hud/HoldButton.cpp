/*
 * Sends one action on press and one on release. Lifting, cancelling and disabling all end in
 * release().
 */
#include "hud/HoldButton.h"

namespace dm {

void HoldButton::pointerDown(const eng::UiPointer& p) {
    UIButton::pointerDown(p);
    down_ = true;
    if (dispatcher && !actionText.empty()) dispatcher(actionText);
}

void HoldButton::pointerUp(const eng::UiPointer& /*p*/) {
    UIButton::pointerCancel();  // the look only: a hold is not a click
    release();
}

void HoldButton::pointerCancel() {
    UIButton::pointerCancel();
    release();
}

void HoldButton::OnDisable() {
    UIButton::OnDisable();
    release();
}

void HoldButton::release() {
    // The flag makes sure a press is released once, even when a lift is followed by a disable.
    if (!down_) return;
    down_ = false;
    if (dispatcher && !releaseAction.empty()) dispatcher(releaseAction);
}

}  // namespace dm
