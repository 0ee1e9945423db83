#pragma once
// One plain drawing command of the interface, in screen pixels with the origin at the
// top-left. The renderer draws a frame's commands in order; headless tests read them.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/graphics/Texture.h"

namespace eng {

struct UiDrawCommand {
    // What the command draws.
    enum Kind { Rect, Sprite, Text };

    // Fill methods (values of fillMethod).
    static constexpr int kFillHorizontal = 0;
    static constexpr int kFillVertical = 1;
    static constexpr int kFillRadial90 = 2;
    static constexpr int kFillRadial180 = 3;
    static constexpr int kFillRadial360 = 4;

    Kind kind = Rect;                  // flat rectangle, named sprite or text
    glm::vec4 rect{0.f};               // x, y, w, h in pixels, origin top-left (the unrotated box)
    glm::vec4 color{1.f};              // RGBA, alpha already multiplied by group alphas
    std::string sprite;                // named sprite ("panel", "button", "circle", ...); "" = flat
    float fill = 1.f;                  // visible fraction 0..1
    int fillMethod = kFillHorizontal;  // how the fraction is cut (see constants)
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right corner.
    // Radial180 and Radial360: 0 bottom, 1 left, 2 top, 3 right.
    int fillOrigin = 0;
    bool fillClockwise = true;  // radial fills: direction of growth on screen
    float rotationDeg = 0.f;    // counter-clockwise turn on screen about the rect's centre
    std::string text;           // Text: the string ('\n' breaks lines)
    float fontSize = 0.f;       // Text: size in pixels
    int hAlign = 0;             // Text: 0 left, 1 centre, 2 right within rect
    int vAlign = 0;             // Text: 0 top, 1 middle, 2 bottom within rect
    bool bold = false;          // Text: bold face
    glm::vec4 clip{0.f, 0.f, -1.f, -1.f};  // scissor rect in pixels, origin top-left; w < 0 = none
    std::string objectName;                // name of the scene object that drew it (GUI: "GUI")
    // Sprite: a texture of its own (a downloaded image) instead of a named atlas sprite, and
    // the part of it shown (0..1, top-left origin).
    std::shared_ptr<const Texture> texture;
    glm::vec4 uv{0.f, 0.f, 1.f, 1.f};

    // True when the command has a scissor rect.
    bool clipped() const { return clip.z >= 0.f; }
    // The part of rect that a horizontal or vertical fill covers (rect itself otherwise).
    glm::vec4 filledRect() const {
        float f = glm::clamp(fill, 0.f, 1.f);
        glm::vec4 r = rect;
        if (fillMethod == kFillHorizontal) {
            r.z = rect.z * f;
            if (fillOrigin == 1) r.x = rect.x + rect.z - r.z;
        } else if (fillMethod == kFillVertical) {
            r.w = rect.w * f;
            if (fillOrigin == 0) r.y = rect.y + rect.w - r.w;  // grows up from the bottom
        }
        return r;
    }
};

}  // namespace eng
