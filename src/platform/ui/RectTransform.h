#pragma once
// Layout data of an interface element, next to its Transform: anchors in the parent's rect,
// a pivot, an offset and a size; scale and rotation come from the Transform.
//
// With anchors a0..a1 in a parent rect P, the element's size is (a1 - a0) * P.size + sizeDelta
// and its pivot sits at lerp(a0, a1, pivot) * P.size + anchoredPosition, all in canvas units
// (y up). Equal anchors place a fixed-size box; anchors 0 and 1 stretch with the parent.
#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/ui/UiFrame.h"

namespace eng {

class Canvas;
class GameObject;

class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f};          // lower-left anchor, fraction of the parent rect
    glm::vec2 anchorMax{0.5f};          // upper-right anchor, fraction of the parent rect
    glm::vec2 pivot{0.5f};              // fixed point of the rect, fraction of its size
    glm::vec2 anchoredPosition{0.f};    // pivot offset from its anchor point, canvas units
    glm::vec2 sizeDelta{100.f, 100.f};  // size added to the anchors' span, canvas units

    // The RectTransform of an object, added when missing.
    static RectTransform* of(GameObject* go);

    // Sets both anchors.
    void setAnchors(const glm::vec2& min, const glm::vec2& max);
    // Stretches over the parent with insets from each edge (canvas units).
    void stretch(float left = 0.f, float bottom = 0.f, float right = 0.f, float top = 0.f);
    // Places a fixed-size box: anchor point and pivot (both fractions), offset and size.
    void place(const glm::vec2& anchor, const glm::vec2& pivotFraction, const glm::vec2& position,
               const glm::vec2& size);
    // Lower-left corner relative to the lower-left anchor (canvas units).
    glm::vec2 offsetMin() const;
    // Upper-right corner relative to the upper-right anchor (canvas units).
    glm::vec2 offsetMax() const;
    // Moves the lower-left corner, keeping the upper-right one.
    void setOffsetMin(const glm::vec2& v);
    // Moves the upper-right corner, keeping the lower-left one.
    void setOffsetMax(const glm::vec2& v);

    // The element's frame now, worked out from the canvas down.
    UiFrame frame() const;
    // Size of the rect in its own units.
    glm::vec2 rectSize() const;
    // Screen bounding box in pixels with the origin at the top-left: x, y, w, h.
    glm::vec4 screenRect() const;
    // Centre on screen in pixels with the origin at the top-left.
    glm::vec2 screenCenter() const;
    // The root canvas above (or on) this element, or nullptr.
    Canvas* canvas() const;

    // Frame of an element (rect may be null: fills its parent) under a parent frame.
    static UiFrame childFrame(const UiFrame& parent, const RectTransform* rect,
                              const Transform* transform);
};

}  // namespace eng
