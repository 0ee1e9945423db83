#include "rewards/ShowWatchVideo.h"

#include "ads/IntegrationManager.h"
#include "battle/GameSceneController.h"
#include "core/GameController.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace dm {

namespace {

GameSceneController* battle() {
    if (GameSceneController* g = GameController::Instance()->gameSceneController.get()) return g;
    return eng::FindObjectOfType<GameSceneController>();
}

}  // namespace

void ShowWatchVideo::OnEnable() {
    isAdsPress = false;
    if (ImageFiller) ImageFiller->setFillAmount(1.f);
}

void ShowWatchVideo::Update() {
    if (isAdsPress || !ImageFiller) return;
    ImageFiller->setFillAmount(ImageFiller->fillAmount() - 0.005f);
    if (ImageFiller->fillAmount() <= 0.f) {
        // Out of time: the level counts as lost. Stop counting so the end is asked once.
        isAdsPress = true;
        if (GameSceneController* g = battle()) g->EndContinue();
    }
}

void ShowWatchVideo::AddPress() {
    isAdsPress = true;
    WatchVideoDetails(true, "Your game will now continue.");
    IntegrationManager* ads = IntegrationManager::Instance();
    if (!ads) {
        WatchVideoDetails(false, "Video is not available.");
    } else if (ads->HasRewardedVideo()) {
        eng::Ref<ShowWatchVideo> self(this);
        ads->ShowRewardedVideo([self] {
            if (self) self->GiveReward();
        });
    }
    // A manager without a ready video leaves the success up: the player may go on.
}

void ShowWatchVideo::TapPress() {
    if (GameSceneController* g = battle()) g->PlayerContinueTheGame();
    if (CongratsPanel) CongratsPanel->SetActive(false);
    gameObject()->SetActive(false);
}

void ShowWatchVideo::DeclinePress() {
    // The player turns the offer down: the level is lost now, without waiting for the ring.
    // Ignored once a video was asked for or the countdown ran out.
    if (isAdsPress) return;
    isAdsPress = true;
    if (GameSceneController* g = battle()) g->EndContinue();
}

void ShowWatchVideo::ClosePress() {
    if (CongratsPanel) CongratsPanel->SetActive(false);
    // The countdown goes on.
    isAdsPress = false;
}

void ShowWatchVideo::GiveReward() {
    WatchVideoDetails(true, "Your game will now continue.");
}

void ShowWatchVideo::WatchVideoDetails(bool isWatch, const std::string& msg) {
    if (CongratsPanel) CongratsPanel->SetActive(true);
    if (Title) Title->text = isWatch ? "Success" : "Sorry";
    if (Label) Label->text = msg;
    if (CloseButton) CloseButton->SetActive(!isWatch);
    if (TapButton) TapButton->SetActive(isWatch);
}

}  // namespace dm
