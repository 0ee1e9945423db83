/*
 * Pays a coin reward and then brings the screen up to date. A button handler asks for a rewarded
 * video and hands over a call-back, which adds the coins, opens the congratulations and refreshes
 * the top bar. NoCoins takes the same paying path directly when the video is not shown. The
 * call-backs hold a Ref to their panel and test it first, because the panel may be gone by the
 * time a video ends.
 */
#include "rewards/NoCoinsPanels.h"

#include "ads/RewardedVideo.h"
#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "core/SoundController.h"
#include "frontend/TopBarUiController.h"
#include "platform/prefs/Prefs.h"
#include "store/StoreManager.h"
#include "store/StoreUIController.h"

namespace dm {

namespace {

void click() {
    if (SoundController* s = GameController::Instance()->soundController.get())
        s->PlayButtonClick();
}

void refreshTopBar() {
    if (auto* bar = eng::FindObjectOfType<TopBarUiController>(true)) bar->UpdateTopBarUi();
}

}  // namespace

void NotEnoughCoinsUI::Start() {
    if (videoBtn) videoBtn->color = glm::vec4(1.f);
}

void NotEnoughCoinsUI::OnDisable() {
    // Without this the old congratulations would still be up the next time the screen is shown.
    if (congratsWindow) congratsWindow->SetActive(false);
    if (refStoreUI) refStoreUI->UpdateUI();
}

void NotEnoughCoinsUI::WatchVideo() {
    eng::Ref<NotEnoughCoinsUI> self(this);
    // Without a manager or a ready video nothing happens.
    askRewardedVideo([self] {
        if (self) self->videoCompleteCB();
    });
}

void NotEnoughCoinsUI::videoCompleteCB() {
    // The coins go in before the refreshes below, which would otherwise draw the old balance.
    if (auto* inv = eng::FindObjectOfType<StoreManager>(true)) inv->addCoins(rewardCoins);
    if (congratsWindow) congratsWindow->SetActive(true);
    if (refStoreUI) refStoreUI->UpdateUI();
    refreshTopBar();
}

void NotEnoughCoinsUI::OkBtnClicked() {
    if (refStoreUI) refStoreUI->BackClicked();
}

void NoCoins::AddPress() {
    click();
    eng::Ref<NoCoins> self(this);
    const VideoAsk ask = askRewardedVideo([self] {
        if (self) self->GiveReward();
    });
    // A shown video leaves the payment to the call-back; paying here as well would reward one
    // press twice.
    if (ask != VideoAsk::Shown) OpenNotificationPanel(0);
}

void NoCoins::OpenNotificationPanel(int /*isreward*/) {
    if (notificationPanel) notificationPanel->SetActive(true);
    // Without a store manager the stored total is raised directly: 250 becomes 350 with the
    // default reward, and an absent total counts as 0.
    if (StoreManager* inv = GameController::Instance()->storeManager.get())
        inv->addCoins(rewardCoins);
    else
        eng::Prefs::SetInt(keys::TotalCoins, eng::Prefs::GetInt(keys::TotalCoins, 0) + rewardCoins);
    if (title) title->text = "Congratulations";
    if (description) description->text = "You have got 100 Cash.";
    refreshTopBar();
}

void NoCoins::CloseNotificationPanel() {
    click();
    if (notificationPanel) notificationPanel->SetActive(false);
}

void NoCoins::ClosePress() {
    click();
    gameObject()->SetActive(false);
}

void NoVideoPanel::ClosePanel() {
    gameObject()->SetActive(false);
}

}  // namespace dm
