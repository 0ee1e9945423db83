#pragma once
// The continue offer after a lost battle: a countdown ring, and a rewarded video that lets
// the player resume.
#include <string>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class ShowWatchVideo : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> CongratsPanel;  // result of the video request
    eng::Ref<eng::GameObject> CloseButton;    // closes the result
    eng::Ref<eng::GameObject> TapButton;      // continues the battle
    eng::Ref<eng::UIImage> ImageFiller;       // countdown ring (fill 1..0)
    eng::Ref<eng::UIText> Title;              // result title
    eng::Ref<eng::UIText> Label;              // result text
    bool isAdsPress = false;                  // the video was asked for; the countdown stops

    // Fills the ring and restarts the countdown.
    void OnEnable() override;
    // Empties the ring; at zero the battle ends without continuing.
    void Update() override;
    // Watch-video button.
    void AddPress();
    // Continue button: resumes the battle.
    void TapPress();
    // Closes the result; the countdown goes on.
    void ClosePress();
    // The decline button: ends the level at once.
    void DeclinePress();
    // The video was earned: shows the success.
    void GiveReward();
    // Fills the result panel: success or refusal with a message.
    void WatchVideoDetails(bool isWatch, const std::string& msg);
};

}  // namespace dm
