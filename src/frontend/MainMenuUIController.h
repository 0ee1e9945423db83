#pragma once
// The main menu screen: dispatches the menu buttons, shows the coin balance and opens the
// side panels (daily spin, more games, free cash).
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UIText.h"

namespace dm {

class TopBarUiController;
class UIScreensHandler;

class MainMenuUIController : public eng::Behaviour {
  public:
    eng::ClipPtr clickClip;  // the menu's own click
    eng::Ref<eng::UIText> coinsText;
    eng::Ref<eng::GameObject> refDailySpin;      // the daily spin panel, when the menu has one
    eng::Ref<eng::GameObject> VideoUnAvailable;  // shown when there is no ad integration
    std::string freeCashPanel;                   // template of the free-cash panel
    eng::Ref<eng::GameObject> MoreGames;         // the more-games panel, when the menu has one
    int currentCoins = 0;
    eng::Ref<TopBarUiController> topBarUiController;
    eng::Ref<UIScreensHandler> screens;  // the menu's screen handler (wired by the scene)

    // Refreshes the top bar's coins and titles it "Main Menu".
    void OnEnable() override;
    // Time runs; the stored balance shows.
    void Start() override;

    // The menu buttons' action texts; other texts do nothing.
    void ButtonClick(const std::string& act);
    void Play();
    void ExitPressed();
    void ratePressed();
    void moreGamesPressed();
    void settingPressed();
    void InfosPressed();
    // Asks for a rewarded video (the dialog's positive action).
    void WatchVideo();
    // The video was watched: the thank-you screen and 50 coins.
    void GiveReward();
    void DailyBonusPress();
    void MoreGamesXml();
    void CloseOfXmlMoreGames();
    void OpenFreeCashPanel();

  private:
    void click();
    void playOwnClick();
    UIScreensHandler* handler();
};

}  // namespace dm
