#pragma once
// A pressable control: a press that is released over it is a click, which calls its click
// handlers and sends its action text to its dispatcher. Its target graphic is tinted for the
// normal, pressed and disabled looks.
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UiCallbacks.h"
#include "platform/ui/UiPointerHandler.h"

namespace eng {

class UIGraphic;

class UIButton : public Behaviour, public UiPointerHandler {
  public:
    bool interactable = true;      // false: ignores touches and looks disabled
    Ref<UIGraphic> targetGraphic;  // tinted graphic; empty = the first on this object
    glm::vec4 normalColor{1.f};    // tint at rest
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.f};    // tint while pressed
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};  // tint while not interactable
    std::string actionText;  // sent to the dispatcher on a click ("" = none)
    std::function<void(const std::string&)> dispatcher;  // receives the action text

    // Adds a click handler; returns its id.
    int addOnClick(std::function<void()> fn);
    // Removes one click handler; false when the id is unknown.
    bool removeOnClick(int id);
    // Removes every click handler added at run time (the action text stays).
    void removeAllListeners();
    // Number of click handlers.
    size_t listenerCount() const { return onClick_.size(); }
    // Does what a completed click does: handlers in order, then the action text.
    void invokeClick();

    // Interactable and no canvas group above turns interaction off.
    bool IsInteractable() const;
    // True while a finger holds it and has not left it.
    bool isPressed() const { return pressed_ && !cancelled_; }
    // Tint for the current look.
    glm::vec4 currentTint() const;
    // The graphic the tint goes to, or nullptr.
    UIGraphic* graphic() const;

    // Touch handling: pressed look while held, click on release over it.
    bool acceptsPointer() const override { return IsInteractable(); }
    void pointerDown(const UiPointer& p) override;
    void pointerHeld(const UiPointer& p) override;
    void pointerUp(const UiPointer& p) override;
    void pointerCancel() override;
    // Forgets a press when hidden.
    void OnDisable() override;

  private:
    UiCallbacks<> onClick_;
    bool pressed_ = false;
    bool cancelled_ = false;
};

}  // namespace eng
