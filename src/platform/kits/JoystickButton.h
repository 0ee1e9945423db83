#pragma once
// The virtual button of the joystick kit: a sprite on a canvas that raises its press event
// when a finger lands on it and its release event when that finger lifts (anywhere) or the
// button is disabled.
#include <string>

#include <glm/glm.hpp>

#include "platform/kits/JoystickEvents.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UiPointerHandler.h"

namespace eng {

class VirtualButton : public UIGraphic, public UiPointerHandler {
  public:
    std::string buttonName = "Button";                 // name carried by its events
    std::string sprite = "button";                     // sprite drawn
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.f};  // tint while held
    bool interactable = true;                          // false: touches pass through

    // True while a finger holds it.
    bool isPressed() const { return pressed_; }

    // Its sprite, tinted while held.
    void draw(const UiDrawContext& ctx) const override;
    // Touch handling: press on landing, release when the finger lifts.
    bool acceptsPointer() const override { return interactable; }
    // Keeps its finger however it moves (no hand-over to a scroll view).
    bool handlesDrag() const override { return true; }
    void pointerDown(const UiPointer& p) override;
    void pointerUp(const UiPointer& p) override;
    void pointerCancel() override;
    // Releases (with its event) when hidden while held.
    void OnDisable() override;

  private:
    void release();
    bool pressed_ = false;
};

}  // namespace eng
