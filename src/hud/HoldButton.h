#pragma once
// A button that acts on press and on release instead of on a click: the fire button. Its
// action text goes to the dispatcher when a finger lands, releaseAction when it lifts (or the
// press is lost), so holding it keeps firing.
#include <string>

#include "platform/ui/UIButton.h"

namespace dm {

class HoldButton : public eng::UIButton {
  public:
    std::string releaseAction;  // sent when the finger lifts ("FireUp")

    // Sends the action text and shows the pressed look.
    void pointerDown(const eng::UiPointer& p) override;
    // Sends the release action; no click follows.
    void pointerUp(const eng::UiPointer& p) override;
    // Sends the release action.
    void pointerCancel() override;
    // A hidden button lets go.
    void OnDisable() override;

  private:
    void release();
    bool down_ = false;
};

}  // namespace dm
