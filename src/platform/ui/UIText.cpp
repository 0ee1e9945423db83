#include "platform/ui/UIText.h"

#include "platform/ui/TextMeasurer.h"
#include "platform/ui/UiSystem.h"

namespace eng {

glm::vec2 UIText::preferredSize() const {
    return UiSystem::get().textMeasurer().measure(text, fontSize, bold);
}

void UIText::draw(const UiDrawContext& ctx) const {
    if (text.empty()) return;
    float size = fontSize;
    if (bestFit && ctx.measurer) {
        const glm::vec4& r = ctx.frame.localRect;
        while (size > bestFitMinSize) {
            glm::vec2 m = ctx.measurer->measure(text, size, bold);
            if (m.x <= r.z && m.y <= r.w) break;
            size -= 1.f;
        }
    }
    UiDrawCommand c = ctx.make(UiDrawCommand::Text, ctx.frame.localRect, finalColor());
    c.text = text;
    c.fontSize = size * ctx.frame.scale().y;
    c.hAlign = horizontalOf(alignment);
    c.vAlign = verticalOf(alignment);
    c.bold = bold;
    if (clipOverflow) c.clip = ctx.clipToOwnRect();
    ctx.add(std::move(c));
}

}  // namespace eng
