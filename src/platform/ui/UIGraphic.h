#pragma once
// Base of every drawn interface element: a colour, an alpha, a depth and whether it catches
// touches.
#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/ui/UiDrawContext.h"

namespace eng {

class RectTransform;

class UIGraphic : public Behaviour {
  public:
    glm::vec4 color{1.f};       // RGBA colour
    float alpha = 1.f;          // multiplies the colour's alpha (tweened by alpha tweens)
    bool raycastTarget = true;  // catches touches (and hides what is under it from them)
    int depth = 0;              // draw order within its canvas; equal depths keep tree order
    // Drawn and hit over the whole screen of its canvas, whatever its own rect and the scale of
    // its parents (a modal's backdrop stays whole while the area holding it shrinks).
    bool coversScreen = false;

    // The element's layout data, added when missing.
    RectTransform* rectTransform() const;
    // Colour with alpha applied.
    glm::vec4 finalColor() const { return {color.x, color.y, color.z, color.w * alpha}; }
    // Adds the element's commands.
    virtual void draw(const UiDrawContext& ctx) const = 0;
};

}  // namespace eng
