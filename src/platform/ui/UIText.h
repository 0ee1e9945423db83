#pragma once
// A text in a rectangle: size, colour, alignment, bold; cut at its rect unless told not to.
#include <string>

#include "platform/ui/TextAnchor.h"
#include "platform/ui/UIGraphic.h"

namespace eng {

class UIText : public UIGraphic {
  public:
    // Texts do not catch touches unless asked to.
    UIText() { raycastTarget = false; }

    std::string text;                              // the string ('\n' breaks lines)
    float fontSize = 14.f;                         // size in canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;  // placement inside the rect
    bool bold = false;                             // bold face
    bool bestFit = false;         // shrink (down to bestFitMinSize) to fit the rect
    float bestFitMinSize = 10.f;  // smallest size best fit may use
    bool clipOverflow = true;     // cut what leaves the rect

    // Size the text needs at its font size, in canvas units.
    glm::vec2 preferredSize() const;
    // Adds one Text command (and records it as visible).
    void draw(const UiDrawContext& ctx) const override;
};

}  // namespace eng
