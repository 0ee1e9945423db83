#pragma once
// Looks of the immediate-mode interface: styles (font, colours, alignment, backgrounds per
// state), skins holding the standard styles and custom ones by index, and content (a text
// or a named sprite).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/TextAnchor.h"

namespace eng {

// Background and text colour of one state of a control.
struct GUIStyleState {
    std::string background;    // named sprite behind the content; "" = none
    glm::vec4 textColor{1.f};  // colour of the text
};

struct GUIStyle {
    std::string name;      // for messages
    GUIStyleState normal;  // at rest
    GUIStyleState hover;   // the mouse is over it (background "" = normal's)
    GUIStyleState active;  // held down (background "" = normal's)
    int fontSize = 0;      // pixels before the matrix; 0 = 14
    TextAnchor alignment = TextAnchor::UpperLeft;  // placement of the content
    bool bold = false;                             // bold face
    bool wordWrap = false;                         // the renderer may wrap long lines
    glm::vec4 border{0.f};  // left, right, top, bottom: unscaled edges of the background

    // Font size in use (the default for 0).
    float effectiveFontSize() const { return fontSize > 0 ? float(fontSize) : 14.f; }
};

struct GUISkin {
    GUIStyle label;                      // plain text
    GUIStyle button;                     // push buttons
    GUIStyle box;                        // boxes
    std::vector<GUIStyle> customStyles;  // the skin's own styles, by index

    // Custom style by index; a plain label style (with a warning) when out of range.
    const GUIStyle& custom(int index) const;
    // The built-in skin.
    static GUISkin defaultSkin();
};

// What a control shows: a text, a named sprite, or both.
struct GUIContent {
    std::string text;   // text shown
    std::string image;  // named sprite shown ("" = none)

    // Empty content; a text converts implicitly.
    GUIContent() = default;
    GUIContent(const char* t) : text(t ? t : "") {}
    GUIContent(std::string t) : text(std::move(t)) {}
    // Content made of a sprite only.
    static GUIContent Image(std::string sprite) {
        GUIContent c;
        c.image = std::move(sprite);
        return c;
    }
};

}  // namespace eng
