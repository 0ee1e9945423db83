#pragma once
// The battle's message pop-up: announcements, hints and messages that wait for OK.
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class RunTimePopHandler : public eng::Behaviour {
    ENG_METHODS(RunTimePopHandler, eng::Behaviour) {
        t.add("disablePopup", &RunTimePopHandler::disablePopup);
        t.add("Disable", &RunTimePopHandler::Disable);
    }

    eng::Ref<eng::TweenPosition> pos;      // drops in (forward) and out (backward)
    eng::Ref<eng::UIText> text;            // the message
    std::vector<std::string> winStrings;   // win announcements
    eng::Ref<eng::GameObject> btn;         // OK button
    eng::Ref<eng::GameObject> sendingObj;  // zone to notify on OK

    // Comes in: its tweens (the drop, and a fade when it has one) forward.
    void OnEnable() override;
    // Goes out: its tweens backward.
    void OnDisable() override;
    // Message by id (1 win, 2 bases destroyed, 3 checkpoint, 4 time over).
    void showPopUp(int popUpId);
    // A message that closes after 2.2 s.
    void showPopUp(const std::string& msg);
    // A message that waits for OK, with time stopped.
    void showPopUp(const std::string& msg, eng::GameObject* g);
    // Goes out and hides once its tweens are back (1 s when it has none).
    void disablePopup();
    // Hides the pop-up and shows the cross-hairs.
    void Disable();
    // OK pressed.
    void OnClick();

  private:
    // Room left round the message's text and the smallest card, in canvas units.
    static constexpr float kPadX = 60.f, kPadY = 40.f, kSmallest = 420.f;
    struct LaidOut {
        glm::vec2 card{0.f}, text{0.f};  // the card's and the text's sizes in the layout
        glm::vec2 textPos{0.f};          // where the text sits with the OK button below it
    };
    std::optional<LaidOut> laidOut_;
    // Plays the pop-up's own tweens one way.
    void playTweens(bool forward);
    // Sizes the card for the message it now shows: as wide as its text needs, and with the
    // text centred in a lower card when no OK button waits under it.
    void fitToText();
};

}  // namespace dm
