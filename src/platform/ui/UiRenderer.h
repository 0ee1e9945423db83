#pragma once
// Draws the interface's command list with the 2D renderer, the sprite atlas and the font,
// and gives the interface the font's real text measurements.
#include <memory>

#include "platform/graphics/Font.h"
#include "platform/graphics/Renderer2D.h"
#include "platform/graphics/SpriteAtlas.h"
#include "platform/ui/TextMeasurer.h"
#include "platform/ui/UiDrawList.h"

namespace eng {

// Text measured with the game's font (bold falls back to regular).
class FontTextMeasurer : public TextMeasurer {
public:
    FontTextMeasurer(std::shared_ptr<const Font> regular, std::shared_ptr<const Font> bold);
    glm::vec2 measure(const std::string& text, float size, bool bold) const override;

private:
    std::shared_ptr<const Font> regular_, bold_;
};

// Draws every command of the list in order.
void drawUiList(const UiDrawList& list, Renderer2D& r, const SpriteAtlas& atlas,
                const Font* regular, const Font* bold);

// Hooks the interface into the current world: real text measurement, sprite aspects, and
// (when a render service exists) drawing of the interface after the 3D view.
void connectUiToRenderer();

}  // namespace eng
