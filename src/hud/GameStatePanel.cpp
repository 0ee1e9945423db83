/*
 * Offers, grants and books the bonus of a lucky level. Start looks for the first uncollected bonus
 * at or after the level played and unlocks the button if it is that very level. showRewardPOP then
 * draws the reward and adds it to the store, and disableCongratsPanel saves the bonus as collected
 * and moves to the next one. luckyIndex links these steps.
 */
#include "hud/GameStatePanel.h"

#include "core/GameController.h"
#include "core/Names.h"
#include "core/PrefKeys.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/prefs/Prefs.h"
#include "store/StoreManager.h"

namespace dm {

namespace {

void setShown(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void GameStatePanel::Start() {
    setLuckyLevelStatus();
}

void GameStatePanel::setLuckyLevelStatus() {
    selectedLevel = GameController::Instance()->SelectedLevel;
    for (int i = 0; i < int(luckyLevels.size()); ++i) {
        // With levels 3, 7 and 12 and level 5 just played, 3 is skipped and 7 is chosen unless its
        // saved status is nonzero; then 12 is tried.
        if (luckyLevels[size_t(i)] < selectedLevel) continue;
        if (eng::Prefs::GetInt(keys::luckyLevelStatus(i), 0) != 0) continue;
        luckyIndex = i;
        currentLuckyLevel = luckyLevels[size_t(i)];
        if (ref_BonusText) ref_BonusText->text = "on Level:" + std::to_string(currentLuckyLevel);
        updateBonusStatus();
        return;
    }
}

void GameStatePanel::updateBonusStatus() {
    // A bonus on a later level is only announced in the text; the button stays as it is.
    if (!isLevelClearState || selectedLevel != currentLuckyLevel) return;
    if (ref_Bonus_btn) ref_Bonus_btn->interactable = true;
    setShown(ref_HandPointing, true);
    setShown(ref_Locker, false);
}

void GameStatePanel::showRewardPOP() {
    if (eng::GameObject* cam = eng::GameObject::FindWithTag(tags::MainCamera))
        if (CoinSound) eng::AudioSource::PlayClipAtPoint(CoinSound, cam->transform()->position());
    // One collection per bonus: the button is off until the window is closed and booked.
    if (ref_Bonus_btn) ref_Bonus_btn->interactable = false;
    luckyNo = eng::Random::Range(1, 4);
    // Rewards count from 1 and sprites from 0, so reward 2 takes sprite 1. A shorter sprite list
    // keeps the old picture.
    if (ref_inventory && luckyNo - 1 < int(rewardSprites.size()))
        ref_inventory->sprite = rewardSprites[size_t(luckyNo - 1)];
    StoreManager* store = GameController::Instance()->storeManager.get();
    std::string msg;
    if (luckyNo == 1) {
        msg = "You have been awarded with 1 base repair tool kit";
        if (store) store->GiveMediPack(1);
    } else if (luckyNo == 2) {
        msg = "You have been awarded with 1 shield";
        if (store) store->SetSelectedArmour(1);
    } else {
        msg = "You have been awarded with 1 missile";
        if (store) store->GiveMissile(1);
    }
    if (ref_bonusMsg) ref_bonusMsg->text = msg;
    setShown(ref_congratsPanel, true);
}

void GameStatePanel::disableCongratsPanel() {
    if (luckyIndex >= 0) {
        // The status key is built from luckyIndex, so it must be saved before the index advances.
        // Closing the window for level 7 marks index 1 and moves on to 12; at the last entry the
        // index stays put.
        eng::Prefs::SetInt(keys::luckyLevelStatus(luckyIndex), 1);
        if (luckyIndex + 1 < int(luckyLevels.size())) ++luckyIndex;
        currentLuckyLevel = luckyLevels[size_t(luckyIndex)];
        if (ref_BonusText) ref_BonusText->text = "Clear Levl:" + std::to_string(currentLuckyLevel);
    }
    if (ref_Bonus_btn) ref_Bonus_btn->interactable = false;
    setShown(ref_congratsPanel, false);
    setShown(ref_HandPointing, false);
    setShown(ref_Locker, true);
}

void GameStatePanel::bonusClick() {
    setShown(ref_congratsPanel, true);
}

}  // namespace dm
