#pragma once
// Label of the lighter widget family: a text with a colour and an alpha.
#include <string>

#include "platform/ui/TextAnchor.h"
#include "platform/ui/UIGraphic.h"

namespace eng {

class UILabel2 : public UIGraphic {
  public:
    // Labels do not catch touches (event listeners do).
    UILabel2() { raycastTarget = false; }

    std::string text;                                 // the string
    float fontSize = 20.f;                            // size in canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;  // placement inside the rect
    bool bold = false;                                // bold face

    // Adds one Text command.
    void draw(const UiDrawContext& ctx) const override;
};

}  // namespace eng
