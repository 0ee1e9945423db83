/*
 * Keeps a clamped value and mirrors it into the foreground's fill.
 */
#include "platform/ui/UIProgressBar2.h"

#include <algorithm>

#include "platform/ui/UISprite2.h"

namespace eng {

void UIProgressBar2::setValue(float v) {
    v = std::clamp(v, 0.f, 1.f);
    bool changed = v != value_;
    value_ = v;
    if (UISprite2* s = foregroundWidget.get()) s->fillAmount = value_;
    // Runs after the value is stored, and only on a real change.
    if (changed) onChange.invoke(value_);
}

void UIProgressBar2::Awake() {
    if (UISprite2* s = foregroundWidget.get()) s->fillAmount = value_;
}

}  // namespace eng
