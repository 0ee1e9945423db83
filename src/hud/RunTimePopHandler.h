#pragma once
// The battle's message pop-up: announcements, hints and messages that wait for OK.
#include <string>
#include <vector>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class RunTimePopHandler : public eng::Behaviour {
    ENG_METHODS(RunTimePopHandler, eng::Behaviour) {
        t.add("disablePopup", &RunTimePopHandler::disablePopup);
        t.add("Disable", &RunTimePopHandler::Disable);
    }

    eng::Ref<eng::TweenPosition> pos;      // slides in (forward) and out (backward)
    eng::Ref<eng::UIText> text;            // the message
    std::vector<std::string> winStrings;   // win announcements
    eng::Ref<eng::GameObject> btn;         // OK button
    eng::Ref<eng::GameObject> sendingObj;  // zone to notify on OK

    // Slides in.
    void OnEnable() override;
    // Slides out.
    void OnDisable() override;
    // Message by id (1 win, 2 bases destroyed, 3 checkpoint, 4 time over).
    void showPopUp(int popUpId);
    // A message that closes after 2.2 s.
    void showPopUp(const std::string& msg);
    // A message that waits for OK, with time stopped.
    void showPopUp(const std::string& msg, eng::GameObject* g);
    // Slides out and hides 1 s later.
    void disablePopup();
    // Hides the pop-up and shows the cross-hairs.
    void Disable();
    // OK pressed.
    void OnClick();
};

}  // namespace dm
