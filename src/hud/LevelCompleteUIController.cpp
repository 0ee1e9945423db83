/*
 * Closes a won level: enabling the panel books the stage and pays the coins, and the first frame
 * starts a chain of timed calls that reveals three stars. The chain runs by method name through
 * Invoke, so those names must stay registered in the header. Next hides the panel and may first
 * schedule a one-time rating request.
 */
#include "hud/LevelCompleteUIController.h"

#include <string>

#include "ads/IntegrationManager.h"
#include "core/UsageEvents.h"
#include "core/Constants.h"
#include "core/GameController.h"
#include "core/Names.h"
#include "core/PrefKeys.h"
#include "core/ScoreManager.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UIText.h"
#include "store/StoreManager.h"

namespace dm {

namespace {

void setLabel(const eng::Ref<eng::UIText>& label, int value) {
    if (label) label->text = std::to_string(value);
}

void show(const eng::Ref<eng::GameObject>& go) {
    if (go) go->SetActive(true);
}

}  // namespace

void LevelCompleteUIController::OnEnable() {
    // The level is booked and paid each time the panel is shown.
    MarkComplete();
    // Without a score manager this returns early: the labels keep their text and no coins are
    // paid.
    calculateScores();
}

void LevelCompleteUIController::Start() {
    // Each star schedules the following one, so they appear about 0.5, 1.0 and 1.5 s after this
    // call.
    Invoke("Enable1stStar", 0.5f);
    usage::gameEvent(EventName::OnGameComplete);
    if (IntegrationManager* ads = IntegrationManager::Instance())
        ads->GameEvent(EventName::OnGameComplete);
}

void LevelCompleteUIController::MarkComplete() {
    unlockResult = GameController::Instance()->UnlockNextStage();
}

void LevelCompleteUIController::calculateScores() {
    GameController* gc = GameController::Instance();
    ScoreManager* score = gc->scoreManager.get();
    if (!score) return;
    // The totals must be worked out first, because the labels and the payment below read the
    // results.
    score->calculateScores();
    setLabel(tankPointLbl, score->tankPtsEarned);
    setLabel(heliPointLbl, score->heliPtsEarned);
    setLabel(coinsEarnedLbl, score->getTotalCoinsEarned());
    if (StoreManager* store = gc->storeManager.get()) store->addCoins(score->getTotalCoinsEarned());
}

void LevelCompleteUIController::Enable1stStar() {
    show(Star1);
    PlaySound();
    Invoke("Enable2ndStar", 0.5f);
}

void LevelCompleteUIController::Enable2ndStar() {
    show(Star2);
    PlaySound();
    Invoke("Enable3rdStar", 0.5f);
}

void LevelCompleteUIController::Enable3rdStar() {
    show(Star3);
    PlaySound();
}

void LevelCompleteUIController::PlaySound() {
    // Muted or clipless stars are not counted in starSoundsPlayed.
    if (!Constants::isSoundOn() || !StarSound) return;
    ++starSoundsPlayed;
    eng::GameObject* cam = eng::GameObject::FindWithTag(tags::MainCamera);
    eng::AudioSource::PlayClipAtPoint(StarSound, cam ? cam->transform()->position() : glm::vec3(0));
}

void LevelCompleteUIController::Next() {
    UIClicks("NewNext");
    // The rating request waits on the panel's own clock, so it is scheduled before hiding.
    int unlocked = GameController::Instance()->getUnlockedLevels();
    // The presence of the HasRate key, not its value, marks the request as made, which is why
    // ShowRateUS can store 0.
    if ((unlocked == 10 || unlocked == 4) && !eng::Prefs::HasKey(keys::HasRate))
        Invoke("ShowRateUS", 0.1f);
    gameObject()->SetActive(false);
    usage::gameEvent(EventName::OnNextButton);
    if (IntegrationManager* ads = IntegrationManager::Instance())
        ads->GameEvent(EventName::OnNextButton);
}

void LevelCompleteUIController::ShowRateUS() {
    show(RateUs);
    eng::Prefs::SetInt(keys::HasRate, 0);
}

}  // namespace dm
