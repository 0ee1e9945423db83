#pragma once
// The virtual joystick of the joystick kit: a base and a handle drawn on a canvas. A finger
// that lands inside it drags the handle (up to `radius` from the centre); the axes are the
// handle offset / radius (magnitude at most 1, zero inside the dead zone). While the finger
// is held off-centre the joystick raises its move event every frame; when the finger lifts
// (or the joystick is disabled) it raises move end and the handle springs back.
// Including this header also brings the kit's button and event hub.
#include <string>

#include <glm/glm.hpp>

#include "platform/kits/JoystickButton.h"
#include "platform/kits/JoystickEvents.h"
#include "platform/ui/UIGraphic.h"
#include "platform/ui/UiPointerHandler.h"

namespace eng {

class VirtualJoystick : public UIGraphic, public UiPointerHandler {
  public:
    std::string joystickName = "Joystick";  // name carried by its events
    float radius = 0.f;               // handle travel in canvas units; 0 = half the smaller side
    float deadZone = 0.1f;            // fraction of the radius that counts as centred
    float handleSize = 0.4f;          // handle diameter as a fraction of the smaller side
    std::string baseSprite = "ring";  // sprite of the base
    std::string handleSprite = "circle";  // sprite of the handle
    glm::vec4 handleColor{1.f};           // colour of the handle
    bool interactable = true;             // false: touches pass through

    // Current axes, -1..1 each, length at most 1.
    glm::vec2 axes() const { return axes_; }
    // True while a finger holds it.
    bool isHeld() const { return held_; }
    // Handle travel in own units for the current rect.
    float travel() const;

    // Base sprite over the rect, handle at its offset.
    void draw(const UiDrawContext& ctx) const override;
    // Touch handling: a landing finger takes the stick until it lifts.
    bool acceptsPointer() const override { return interactable; }
    bool handlesDrag() const override { return true; }
    void pointerDown(const UiPointer& p) override;
    void pointerHeld(const UiPointer& p) override;
    void pointerUp(const UiPointer& p) override;
    void pointerCancel() override;
    // Lets go (with move end) when hidden while held.
    void OnDisable() override;

  private:
    void follow(const UiPointer& p);
    void letGo();
    glm::vec2 offset_{0.f};  // handle offset in own units
    glm::vec2 axes_{0.f};
    bool held_ = false;
};

}  // namespace eng
