#pragma once
// The level-failed panel: a hint from the level and replay or main menu.
#include "battle/EngineForward.h"
#include "hud/BaseUI.h"

namespace dm {

class UIScreensHandler;

class LevelFailedUI : public BaseUI {
  public:
    eng::Ref<eng::UIText> failedString;             // the failure message
    eng::Ref<eng::GameObject> congratsWindow;       // secondary window
    eng::Ref<UIScreensHandler> refUiScreenHandler;  // the menu's screens, found on the first frame

    // Counts the failure and stops time.
    void OnEnable() override;
    // Shows a hint and raises the ad event.
    void Start() override;
    // Replay button.
    void ReplayPress();
    // Main menu button.
    void MainMenuPress();
    // Closes the secondary window.
    void CongratsOkBtn();
};

}  // namespace dm
