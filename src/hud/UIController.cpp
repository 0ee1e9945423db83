#include "hud/UIController.h"

namespace dm {

void UIController::Start() {
    // to do
}

void UIController::Update() {
    // to do
}

void UIController::setTime(const std::string& /*t*/) {
    // to do
}

void UIController::setHealth(float /*h*/, float /*starthealth*/) {
    // to do
}

void UIController::SetRisingHealth(float /*h*/, float /*startHealth*/) {
    // to do
}

void UIController::setArmourHealth(float /*h*/) {
    // to do
}

void UIController::hideArmourBar() {
    // to do
}

void UIController::showArmourBar() {
    // to do
}

void UIController::setCountOfTargets(int /*currentC*/, int /*totalCount*/) {
    // to do
}

void UIController::UpdateMissionStatusMine(int /*died*/, int /*total*/) {
    // to do
}

void UIController::setMissionStats(float /*h*/) {
    // to do
}

void UIController::showCoinsCount(int /*count*/) {
    // to do
}

void UIController::showLoading() {
    // to do
}

void UIController::HideLoading() {
    // to do
}

void UIController::ShowIntroPanel() {
    // to do
}

void UIController::ShowWithOutIntroPanel() {
    // to do
}

void UIController::ShowDescriptionPanel(const std::string& /*text*/, int /*totalEnemy*/) {
    // to do
}

void UIController::enableMainControls() {
    // to do
}

void UIController::ShowCrossHair() {
    // to do
}

void UIController::WeaponSwitcher(int /*idToSwitch*/) {
    // to do
}

void UIController::WeaponSwitcherState(int /*status*/) {
    // to do
}

void UIController::ShowGun() {
    // to do
}

void UIController::Blinking(int /*val*/, int /*isstart*/) {
    // to do
}

void UIController::ChangePosition(int /*val*/) {
    // to do
}

void UIController::ShowRunTimePopup(int /*id*/) {
    // to do
}

void UIController::ShowRunTimePopup(const std::string& /*msg*/) {
    // to do
}

void UIController::ShowRunTimePopup(const std::string& /*msg*/, eng::GameObject* /*sender*/) {
    // to do
}

void UIController::showCompletePopUp() {
    // to do
}

void UIController::showFailedPopUp() {
    // to do
}

void UIController::showFailedPopUpDueToTime() {
    // to do
}

void UIController::ActiveFadeIn() {
    // to do
}

void UIController::FalseFadeIn() {
    // to do
}

void UIController::ActiveContinuePanel() {
    // to do
}

void UIController::ShowLevelCompleteUI() {
    // to do
}

void UIController::ShowLevelFailedUI() {
    // to do
}

void UIController::GiveGift(int /*id*/) {
    // to do
}

void UIController::GiveGiftVideo(int /*id*/) {
    // to do
}

void UIController::GiftCB() {
    // to do
}

void UIController::updateUIAfterGift() {
    // to do
}

void UIController::UpdateAllLabels() {
    // to do
}

void UIController::SilencerSelected() {
    // to do
}

void UIController::DisableSilencer() {
    // to do
}

void UIController::EnableJoystick() {
    // to do
}

void UIController::showStore() {
    // to do
}

void UIController::hideStore() {
    // to do
}

void UIController::ShowGameStatus(bool /*IsDestroyed*/, int /*index*/) {
    // to do
}

void UIController::BaseReparing() {
    // to do
}

void UIController::DisabLeAllControls() {
    // to do
}

void UIController::StartUptxt() {
    // to do
}

void UIController::ShowPauseUI() {
    // to do
}

void UIController::ButtonClicks(const std::string& /*action*/) {
    // to do
}

void UIController::hideDescriptionpanel() {
    // to do
}

void UIController::ChangeGun() {
    // to do
}

void UIController::RocketFiredFormLimited() {
    // to do
}

void UIController::SliencerClick() {
    // to do
}

void UIController::SwitchWeapon() {
    // to do
}

void UIController::HideGun() {
    // to do
}

void UIController::MapClick() {
    // to do
}

void UIController::MapBack() {
    // to do
}

void UIController::storePopUpCancel(int /*id*/) {
    // to do
}

void UIController::DragDown() {
    // to do
}

void UIController::DragUp() {
    // to do
}

void UIController::disableafterTime() {
    // to do
}

void UIController::checkAvailableRockets() {
    // to do
}

void UIController::checkAvailableRocketsWithInitialCount() {
    // to do
}

void UIController::checkGernadeCountTofire() {
    // to do
}

void UIController::GernadeFired() {
    // to do
}

void UIController::AirstrikeCalled() {
    // to do
}

void UIController::MediPackTapped() {
    // to do
}

void UIController::ShowStorePopUp() {
    // to do
}

void UIController::initialiseUI() {
    // to do
}

void UIController::updateMissileCount() {
    // to do
}

void UIController::updateLimitedMissileCount() {
    // to do
}

void UIController::updateAirStrikeCount() {
    // to do
}

void UIController::updateMediPackCount() {
    // to do
}

void UIController::updateGernadeCount() {
    // to do
}

void UIController::DisableUI() {
    // to do
}

void UIController::EnableUI() {
    // to do
}

}  // namespace dm
