#pragma once
// Touch events of the lighter widget family on any element: press and release, click (a
// release over the element), drag. Its rect catches touches even without a graphic.
#include <functional>

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/ui/UiPointerHandler.h"

namespace eng {

class GameObject;

class UIEventListener : public Behaviour, public UiPointerHandler {
  public:
    std::function<void(bool)> onPress;      // true when a finger lands, false when it lifts
    std::function<void()> onClick;          // a finger lifted over the element
    std::function<void(glm::vec2)> onDrag;  // the held finger moved by this many pixels (y up)
    std::function<void()> onRelease;        // the finger lifted (anywhere)

    // The listener of an object, added when missing.
    static UIEventListener* Get(GameObject* go);

    // Touch handling: keeps drags only when onDrag is set.
    bool handlesDrag() const override { return bool(onDrag); }
    void pointerDown(const UiPointer& p) override;
    void pointerDrag(const UiPointer& p) override;
    void pointerUp(const UiPointer& p) override;
    void pointerCancel() override;

  private:
    bool pressed_ = false;
};

}  // namespace eng
