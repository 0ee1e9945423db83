#pragma once
// Measures text for layout. The renderer plugs in its real font; headless runs use the
// approximate measurer.
#include <string>

#include <glm/glm.hpp>

namespace eng {

class TextMeasurer {
  public:
    // Measurers are owned through this interface.
    virtual ~TextMeasurer() = default;
    // Width and height in pixels of text at a font size ('\n' breaks lines).
    virtual glm::vec2 measure(const std::string& text, float size, bool bold) const = 0;
};

}  // namespace eng
