#pragma once
// The immediate-mode interface, called from OnGUI: each call draws at once (into the frame's
// draw list, after the canvases unless beneathCanvases is set) and a button reports a click on the
// pass in which a press that began inside it is released inside it. Rects are x, y, w, h in pixels
// with the origin at the top-left, mapped through GUI::matrix (scale and translation; a rotation
// gives the bounding box). matrix, skin, color, enabled and beneathCanvases are reset at the start
// of every pass. A call outside a frame's pass (a tool, a test) opens one and adds the UI system if
// it is missing. What is drawn while beneathCanvases is set goes under the canvases.
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/GUIStyle.h"
#include "platform/ui/UiDrawList.h"

namespace eng {

class GUI {
  public:
    static inline glm::mat4 matrix{1.f};                  // applied to every rect of the pass
    static inline GUISkin skin = GUISkin::defaultSkin();  // standard and custom styles
    static inline glm::vec4 color{1.f};                   // multiplies every colour drawn
    static inline bool enabled = true;                    // false: buttons draw but never click
    static inline bool beneathCanvases = false;  // true: what is drawn goes under every canvas

    // A text (or sprite) in a rect, in a style or the skin's label style.
    static void Label(const glm::vec4& rect, const GUIContent& content, const GUIStyle& style);
    static void Label(const glm::vec4& rect, const GUIContent& content);
    // A push button (a style or the skin's button style); true on the pass in which a click on
    // it completes.
    static bool Button(const glm::vec4& rect, const GUIContent& content, const GUIStyle& style);
    static bool Button(const glm::vec4& rect, const GUIContent& content);
    // A box: background and content, in a style or the skin's box style.
    static void Box(const glm::vec4& rect, const GUIContent& content, const GUIStyle& style);
    static void Box(const glm::vec4& rect, const GUIContent& content);
    // A named sprite stretched over a rect.
    static void DrawTexture(const glm::vec4& rect, const std::string& sprite);

    // A rect mapped through the matrix to screen pixels (top-left origin).
    static glm::vec4 toScreen(const glm::vec4& rect);

    // What the last finished pass drew, for automation: every text (labels, boxes, buttons)
    // and every button with its screen rect (top-left origin) and whether it could be clicked.
    struct Drawn {
        std::string text;
        glm::vec4 screenRect{0.f};
        bool button = false;
        bool enabled = false;
    };
    static const std::vector<Drawn>& lastPass() { return lastPass_; }

    // --- pass control (the UI system) ---
    // Starts a pass: resets matrix, skin, colour and enabled; reads this frame's touches.
    static void beginPass();
    // Ends the pass: moves its commands into out; those drawn beneath the canvases go into
    // beneath when given, else first into out.
    static void endPass(UiDrawList& out, UiDrawList* beneath = nullptr);
    // Forgets every press and command (a new world).
    static void reset();

  private:
    struct Release {
        glm::vec2 pressAt;
        glm::vec2 releaseAt;
    };
    static void openPass(bool resetLooks);
    static void ensurePass();
    static void drawContent(const glm::vec4& screenRect, const GUIContent& content,
                            const GUIStyle& style, const GUIStyleState& state);
    static void drawBackground(const glm::vec4& screenRect, const GUIStyleState& state,
                               const GUIStyle& style);
    static float fontScale();

    static inline UiDrawList commands_;
    static inline std::vector<Drawn> drawn_;          // this pass's texts and buttons
    static inline std::vector<Drawn> lastPass_;       // the last finished pass's
    static inline UiDrawList beneath_;                // commands drawn under the canvases
    static inline std::map<int, glm::vec2> presses_;  // finger -> where it landed (top-left)
    static inline std::map<int, glm::vec2> held_;     // finger -> where it is now
    static inline std::vector<Release> releases_;     // presses that ended this frame
    static inline bool passOpen_ = false;
};

}  // namespace eng
