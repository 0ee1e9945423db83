#pragma once
// Text measurement without a font: every glyph is 0.55 x size wide (bold 0.6), a line is
// 1.2 x size high and '\n' starts a new line.
#include "platform/ui/TextMeasurer.h"

namespace eng {

class ApproxTextMeasurer : public TextMeasurer {
  public:
    // Width of the longest line and the height of all lines.
    glm::vec2 measure(const std::string& text, float size, bool bold) const override;
};

}  // namespace eng
