#pragma once
// The gift window of a battle.
#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class GiftUIController : public eng::Behaviour {
  public:
    eng::Ref<eng::UIText> text;                     // the gift text
    eng::Ref<eng::UIButton> videoBtn;               // video button
    eng::Ref<eng::UIButton> okBtn;                  // OK button
    eng::Ref<eng::GameObject> withVideoBtnsPanel;   // buttons of a video gift
    eng::Ref<eng::GameObject> normalGiftBtnsPanel;  // buttons of a normal gift
    bool isVideoBtn = false;                        // the video button is shown
    int defaultId = 0;                              // gift waiting for a video; 0 none

    // Forgets the waiting gift.
    void OnDisable() override;
    // Grants gift id and shows the window.
    void ShowGift(int id);
    // Shows the window for a gift after a video.
    void ShowGiftAfterVideo(int id);
    // Closes the window and resumes.
    void OkPressed();
};

}  // namespace dm
