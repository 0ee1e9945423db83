/*
 * A display that ignores every update, for battles run without a HUD. Callers get it as a
 * HudDisplay reference from none() and can send it times, health and panels without checking for
 * null. Only its two queries return anything, and both answer false.
 */
#include "hud/HudDisplay.h"

namespace dm {

namespace {

class NoHudDisplay final : public HudDisplay {
  public:
    // Lets a caller find out that nothing it sends will be seen.
    bool shows() const override { return false; }
    void setTime(const std::string&) override {}
    void setHealth(float, float) override {}
    void SetRisingHealth(float, float) override {}
    void setArmourHealth(float) override {}
    void hideArmourBar() override {}
    void setCountOfTargets(int, int) override {}
    void UpdateMissionStatusMine(int, int) override {}
    void showCoinsCount(int) override {}
    void showLoading() override {}
    void HideLoading() override {}
    void ShowWithOutIntroPanel() override {}
    void ShowDescriptionPanel(const std::string&, int) override {}
    void enableMainControls() override {}
    void DisabLeAllControls() override {}
    void ShowCrossHair() override {}
    void WeaponSwitcher(int) override {}
    void WeaponSwitcherState(int) override {}
    void ShowGun() override {}
    void Blinking(int, int) override {}
    void ShowRunTimePopup(const std::string&) override {}
    void hideRunTimePopUp() override {}
    void showCompletePopUp() override {}
    void showFailedPopUp() override {}
    void showFailedPopUpDueToTime() override {}
    void ActiveFadeIn() override {}
    void FalseFadeIn() override {}
    void ActiveContinuePanel() override {}
    bool hasContinuePanel() const override { return false; }
    void ShowGameStatus(bool, int) override {}
    void BaseReparing() override {}
    void GiveGift(int) override {}
};

}  // namespace

HudDisplay& HudDisplay::none() {
    // Created on the first call and shared from then on; having no fields, it carries nothing from
    // one battle to the next.
    static NoHudDisplay display;
    return display;
}

}  // namespace dm
