#pragma once
// Where an interface element is: its rectangle in its own units (relative to its pivot, y up)
// and the 2D matrix from those units to screen pixels (origin bottom-left, y up).
#include <glm/glm.hpp>

namespace eng {

struct UiFrame {
    glm::mat3 toScreen{1.f};   // own units -> screen pixels, bottom-left origin
    glm::vec4 localRect{0.f};  // x, y, w, h of the rect in own units (x, y = lower-left corner)

    // A frame covering a rectangle of the screen with a uniform scale (canvas roots).
    static UiFrame root(float screenW, float screenH, float scale);
    // Maps a point of own units to screen pixels (bottom-left origin).
    glm::vec2 toScreenPoint(const glm::vec2& local) const;
    // Maps a screen point (bottom-left origin) to own units.
    glm::vec2 toLocalPoint(const glm::vec2& screen) const;
    // Maps a screen-space movement to own units.
    glm::vec2 toLocalVector(const glm::vec2& screen) const;
    // True when a screen point (bottom-left origin) lies inside the rect.
    bool contains(const glm::vec2& screen) const;
    // Centre of the rect on screen (bottom-left origin).
    glm::vec2 screenCenter() const;
    // Screen bounding box (bottom-left origin): x, y, w, h.
    glm::vec4 screenBounds() const;
    // Screen pixels per own unit along x and y.
    glm::vec2 scale() const;
    // Counter-clockwise turn on screen, degrees.
    float rotationDeg() const;
    // The unrotated box with this rect's centre and size, in pixels with a top-left origin.
    glm::vec4 topLeftBox(float screenH) const;
};

// Turns a bottom-left box into a top-left one on a screen of that height (and back).
glm::vec4 flipBox(const glm::vec4& box, float screenH);
// Intersection of two boxes (an empty box has w = h = 0).
glm::vec4 intersectBoxes(const glm::vec4& a, const glm::vec4& b);

}  // namespace eng
