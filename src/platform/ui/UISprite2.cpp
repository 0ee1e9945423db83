/*
 * Adds one command that keeps the full rect and carries the fill as a fraction; a fill of zero or
 * less adds nothing.
 */
#include "platform/ui/UISprite2.h"

#include <algorithm>

namespace eng {

void UISprite2::draw(const UiDrawContext& ctx) const {
    float fill = std::clamp(fillAmount, 0.f, 1.f);
    if (fill <= 0.f) return;
    UiDrawCommand c = ctx.make(spriteName.empty() ? UiDrawCommand::Rect : UiDrawCommand::Sprite,
                               ctx.frame.localRect, finalColor());
    c.sprite = spriteName;
    c.fill = fill;
    c.fillMethod = UiDrawCommand::kFillHorizontal;
    ctx.add(std::move(c));
}

}  // namespace eng
