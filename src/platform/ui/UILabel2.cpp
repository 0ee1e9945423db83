/*
 * Records non-empty text as one draw command.
 */
#include "platform/ui/UILabel2.h"

namespace eng {

void UILabel2::draw(const UiDrawContext& ctx) const {
    if (text.empty()) return;
    UiDrawCommand c = ctx.make(UiDrawCommand::Text, ctx.frame.localRect, finalColor());
    c.text = text;
    // Follows the frame's vertical scale: size 20 at scale 1.5 gives 30.
    c.fontSize = fontSize * ctx.frame.scale().y;
    c.hAlign = horizontalOf(alignment);
    c.vAlign = verticalOf(alignment);
    c.bold = bold;
    ctx.add(std::move(c));
}

}  // namespace eng
