#pragma once
// A coloured rectangle or named sprite, optionally only partly filled (gauges, timers).
#include <memory>
#include <string>

#include "platform/graphics/Texture.h"

#include "platform/ui/UIGraphic.h"

namespace eng {

class UIImage : public UIGraphic {
  public:
    // How a partial fill is cut (values match UiDrawCommand::fillMethod).
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    std::string sprite;                              // named sprite; "" draws a flat rectangle
    FillMethod fillMethod = FillMethod::Horizontal;  // how a partial fill is cut
    int fillOrigin = 0;           // where the fill starts (see UiDrawCommand::fillOrigin)
    bool fillClockwise = true;    // radial fills grow clockwise on screen
    bool preserveAspect = false;  // fit the sprite's aspect ratio inside the rect, centred
    // A texture of its own (downloaded at run time); when set it is drawn instead of `sprite`.
    std::shared_ptr<const Texture> texture;
    glm::vec4 uv{0.f, 0.f, 1.f, 1.f};  // the part of `texture` shown, 0..1, top-left origin

    // Shows the part of `tex` that the rectangle (x, y, w, h) in texels covers, measured from
    // the texture's lower-left corner, clamped to the texture; null clears it.
    void setTextureSprite(std::shared_ptr<const Texture> tex, glm::vec4 fromLowerLeft);

    // Visible fraction, 0..1.
    float fillAmount() const { return fill_; }
    // Sets the visible fraction; values outside 0..1 saturate.
    void setFillAmount(float f);

    // Adds one Rect or Sprite command with the fill recorded.
    void draw(const UiDrawContext& ctx) const override;

  private:
    float fill_ = 1.f;
};

}  // namespace eng
