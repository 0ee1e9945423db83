#pragma once
// Sprite of the lighter widget family: a named sprite with a colour, an alpha, a depth and a
// horizontal fill (progress bars drive it).
#include <string>

#include "platform/ui/UIGraphic.h"

namespace eng {

class UISprite2 : public UIGraphic {
  public:
    // Sprites do not catch touches (event listeners do).
    UISprite2() { raycastTarget = false; }

    std::string spriteName;  // named sprite; "" draws a flat rectangle
    float fillAmount = 1.f;  // visible fraction from the left, 0..1

    // Adds one Sprite (or Rect) command.
    void draw(const UiDrawContext& ctx) const override;
};

}  // namespace eng
