#pragma once
// A viewport (this element's rect) that clips its children and lets a finger drag its content
// horizontally and/or vertically, with inertia after release. Clamped movement keeps the
// content covering the viewport (content smaller than the viewport sticks to its top/left).
#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiPointerHandler.h"

namespace eng {

class RectTransform;

class UIScrollView : public Behaviour, public UiPointerHandler {
  public:
    // Whether the content is held inside the viewport.
    enum class MovementType { Unrestricted, Clamped };

    Ref<RectTransform> content;  // the dragged rect (a child of the viewport)
    bool horizontal = true;      // drags move the content sideways
    bool vertical = true;        // drags move the content up and down
    MovementType movementType = MovementType::Clamped;  // whether the content is held in view
    bool inertia = true;                                // keeps moving after release
    float decelerationRate = 0.135f;                    // speed left after one second of coasting
    bool interactable = true;                           // false: touches do nothing

    // Coasting speed in content units per second.
    glm::vec2 velocity() const { return velocity_; }
    // True while a finger drags the content.
    bool isDragging() const { return dragging_; }
    // Stops any coasting.
    void stopMovement() { velocity_ = glm::vec2(0.f); }
    // Moves the content by an amount in content units (then clamps).
    void scrollBy(const glm::vec2& delta);
    // Pulls the content back inside the limits (Clamped only); returns the correction made.
    glm::vec2 clampContent();

    // Tracks the drag speed, then coasts after release (unscaled time).
    void LateUpdate() override;
    // Touch handling: drags move the content, release lets it coast.
    bool acceptsPointer() const override;
    bool handlesDrag() const override { return true; }
    void pointerDown(const UiPointer& p) override;
    void pointerDrag(const UiPointer& p) override;
    void pointerUp(const UiPointer& p) override;
    void pointerCancel() override;

  private:
    glm::vec2 velocity_{0.f};
    glm::vec2 prevPosition_{0.f};
    bool dragging_ = false;
};

}  // namespace eng
