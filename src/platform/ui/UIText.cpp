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
    const float scale = ctx.frame.scale().y;
    if (bestFit && ctx.measurer) {
        // Measured at the pixel size it is drawn at: fonts round sizes to whole pixels, so a
        // size that fits in canvas units can still overflow on a scaled screen.
        const glm::vec4& r = ctx.frame.localRect;
        while (size > bestFitMinSize) {
            glm::vec2 m = ctx.measurer->measure(text, size * scale, bold);
            if (m.x <= r.z * scale && m.y <= r.w * scale) break;
            size -= 1.f;
        }
    }
    UiDrawCommand c = ctx.make(UiDrawCommand::Text, ctx.frame.localRect, finalColor());
    c.text = text;
    c.fontSize = size * scale;
    c.hAlign = horizontalOf(alignment);
    c.vAlign = verticalOf(alignment);
    c.bold = bold;
    if (clipOverflow) c.clip = ctx.clipToOwnRect();
    ctx.add(std::move(c));
}

}  // namespace eng
