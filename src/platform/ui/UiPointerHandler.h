#pragma once
// Implemented by components that react to touches through the UI system: buttons, sliders,
// scroll views, event listeners, virtual joysticks and buttons. A press goes to the first
// handler found from the touched element upwards; that handler keeps the finger until it
// lifts (or a drag is handed to a scroll view above).
#include <glm/glm.hpp>

namespace eng {

// One finger as a handler sees it; positions in pixels, origin bottom-left, y up.
struct UiPointer {
    int fingerId = 0;              // the touch's finger id (0 = left mouse button)
    glm::vec2 position{0.f};       // where the finger is now
    glm::vec2 delta{0.f};          // movement since the previous frame
    glm::vec2 pressPosition{0.f};  // where it landed
    bool over = false;             // the finger is over the handler's element now
};

class UiPointerHandler {
  public:
    // Handlers are components; they are deleted as such.
    virtual ~UiPointerHandler() = default;
    // False while the handler ignores touches (not interactable); the hit test then looks
    // through its element.
    virtual bool acceptsPointer() const { return true; }
    // True when the handler wants finger movement itself; others hand a drag to the nearest
    // dragging handler above them once the finger moves past the drag threshold.
    virtual bool handlesDrag() const { return false; }
    // A finger landed on the element.
    virtual void pointerDown(const UiPointer&) {}
    // Every frame while the finger is held (after pointerDrag when it moved).
    virtual void pointerHeld(const UiPointer&) {}
    // The held finger moved (drag handlers only).
    virtual void pointerDrag(const UiPointer&) {}
    // The finger lifted (over says whether above the element).
    virtual void pointerUp(const UiPointer&) {}
    // The press ended without a release: taken over by a drag above, the finger was cancelled
    // or the element went away.
    virtual void pointerCancel() {}
};

}  // namespace eng
