#pragma once
// TrueType text: metrics, line wrapping and layout work without GL (headless); glyphs are
// baked on demand into atlas pages per pixel size and drawn through Renderer2D.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/Rect2D.h"
#include "platform/graphics/Texture.h"

namespace eng {

class Renderer2D;

// Horizontal placement of each line inside the box.
enum class TextAlignH { Left, Centre, Right };
// Vertical placement of the block of lines inside the box.
enum class TextAlignV { Top, Middle, Bottom };

// How a string is laid out and drawn.
struct TextStyle {
    float size = 24.0f;                    // pixel size (em height), rounded to whole pixels
    glm::vec4 colour{1.0f};                // RGBA colour
    TextAlignH alignH = TextAlignH::Left;  // horizontal alignment
    TextAlignV alignV = TextAlignV::Top;   // vertical alignment
    float lineSpacing = 1.0f;              // multiple of the font's line height
    bool wrap = false;                     // break lines at spaces to fit the box width
    bool clip = true;                      // cut what overflows the box
};

// One glyph placed on the screen.
struct GlyphQuad {
    Rect2D rect;                          // pixels, top-left origin
    Rect2D uv;                            // atlas rectangle
    std::shared_ptr<const Texture> page;  // atlas page holding the glyph
};

// Result of laying a string out in a box.
struct TextLayout {
    std::vector<std::string> lines;  // lines after wrapping
    std::vector<GlyphQuad> glyphs;   // visible glyphs
    Rect2D bounds;                   // logical block: line widths and heights
    float size = 0.0f;               // pixel size used
};

class Font {
  public:
    // Loads a TrueType file; nullptr and a message when it is missing or broken.
    static std::shared_ptr<Font> load(const std::string& path, std::string* error);
    // Loads a font from bytes in memory; `name` is used in messages.
    static std::shared_ptr<Font> loadFromMemory(std::vector<uint8_t> bytes, const std::string& name,
                                                std::string* error);
    // Path of DejaVu Sans (or Sans Bold) on this system, empty when not installed.
    static std::string findDejaVuSans(bool bold);
    // Loads DejaVu Sans / Sans Bold from the system fonts, with a clear error if missing.
    static std::shared_ptr<Font> loadDejaVuSans(bool bold, std::string* error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Name given at load (file name).
    const std::string& name() const;
    // Pixel size actually used for a requested size.
    static float effectiveSize(float size);
    // Distance from the baseline up to the top of the tallest glyphs.
    float ascent(float size) const;
    // Distance from the baseline down to the lowest glyphs (positive).
    float descent(float size) const;
    // Baseline-to-baseline distance of single-spaced lines.
    float lineHeight(float size) const;
    // Horizontal advance of one line of text (no '\n' handling).
    float lineWidth(std::string_view line, float size) const;
    // Width of the widest line and height of all lines ('\n' starts a new line).
    glm::vec2 measure(std::string_view text, float size, float lineSpacing = 1.0f) const;
    // Like measure() with words wrapped to `maxWidth`.
    glm::vec2 measureWrapped(std::string_view text, float size, float maxWidth,
                             float lineSpacing = 1.0f) const;
    // Splits text into lines at '\n' and, when maxWidth > 0, at spaces to fit maxWidth.
    std::vector<std::string> wrapLines(std::string_view text, float size, float maxWidth) const;
    // Places the glyphs of `text` in `box` (bakes missing glyphs; no GL needed).
    TextLayout layout(std::string_view text, const Rect2D& box, const TextStyle& style) const;
    // Lays out and records the text into the 2D renderer.
    void draw(Renderer2D& renderer, std::string_view text, const Rect2D& box,
              const TextStyle& style) const;
    // Atlas pages baked so far for a pixel size (for tests and debugging views).
    std::vector<std::shared_ptr<const Texture>> atlasPages(float size) const;

  private:
    Font();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
