#pragma once
// What the battle shows on the heads-up display: read-outs, panels, pop-ups and the controls
// it turns on and off. The battle talks to the display only through this; a battle without a
// HUD talks to HudDisplay::none(), which shows nothing.
#include <string>

namespace dm {

class HudDisplay {
  public:
    virtual ~HudDisplay() = default;

    // The display that shows nothing (a battle scene without a HUD).
    static HudDisplay& none();
    // True when this display shows something (false for none()).
    virtual bool shows() const { return true; }

    // --- read-outs ---
    virtual void setTime(const std::string& t) = 0;
    virtual void setHealth(float h, float starthealth) = 0;
    virtual void SetRisingHealth(float h, float startHealth) = 0;
    virtual void setArmourHealth(float h) = 0;
    virtual void hideArmourBar() = 0;
    virtual void setCountOfTargets(int currentC, int totalCount) = 0;
    virtual void UpdateMissionStatusMine(int died, int total) = 0;
    virtual void showCoinsCount(int n) = 0;

    // --- panels and controls ---
    virtual void showLoading() = 0;
    virtual void HideLoading() = 0;
    virtual void ShowWithOutIntroPanel() = 0;
    virtual void ShowDescriptionPanel(const std::string& text, int totalEnemy) = 0;
    virtual void enableMainControls() = 0;
    virtual void DisabLeAllControls() = 0;
    virtual void ShowCrossHair() = 0;
    virtual void WeaponSwitcher(int idToSwitch) = 0;
    virtual void WeaponSwitcherState(int status) = 0;
    virtual void ShowGun() = 0;
    virtual void Blinking(int val, int isstart) = 0;

    // --- messages, pop-ups and fades ---
    virtual void ShowRunTimePopup(const std::string& msg) = 0;
    // Hides the message pop-up, when there is one.
    virtual void hideRunTimePopUp() = 0;
    virtual void showCompletePopUp() = 0;
    virtual void showFailedPopUp() = 0;
    virtual void showFailedPopUpDueToTime() = 0;
    virtual void ActiveFadeIn() = 0;
    virtual void FalseFadeIn() = 0;
    virtual void ActiveContinuePanel() = 0;
    // True when the display can offer the continue (someone can answer it).
    virtual bool hasContinuePanel() const = 0;
    virtual void ShowGameStatus(bool IsDestroyed, int index) = 0;
    virtual void BaseReparing() = 0;
    virtual void GiveGift(int id) = 0;
};

}  // namespace dm
