/*
 * Looks up a level's rewards through level() and writes them into the result pop-up. Asking for
 * the cash also marks the level as paid, and OnGameOver() and OnButtonKill() share that mark, so
 * whichever runs first uses up the full payout.
 */
#include "core/EconomyManager.h"

#include "core/PrefKeys.h"
#include "platform/prefs/Prefs.h"

namespace dm {
using eng::Prefs;

// A level outside the table is a scene error; it reads as zeros rather than crashing.
const EconomyManager::Economy* EconomyManager::level(int L) const {
    // Testing L < 1 first keeps a negative number from reaching the size_t cast, where it would
    // turn huge.
    if (L < 1 || size_t(L) > economymanager.size()) return nullptr;
    return &economymanager[size_t(L - 1)];
}

int EconomyManager::TotalXpforLevel(int L) const {
    const Economy* e = level(L);
    return e ? e->Leveldesign.LevelXP + e->Leveldesign.KillXP : 0;
}
int EconomyManager::GoldforThisLevel(int L) const {
    const Economy* e = level(L);
    return e ? e->Leveldesign.Gold : 0;
}
int EconomyManager::ScoreforThisLevel(int L) const {
    const Economy* e = level(L);
    return e ? e->Leveldesign.Score : 0;
}

int EconomyManager::CashforThisLevel(int L) {
    const Economy* e = level(L);
    int cash = e ? e->Leveldesign.Cash : 0;
    // Integer division drops the remainder: 250 pays 250 once, then 62.
    if (Prefs::HasKey(keys::replay(L))) return cash / 4;
    Prefs::SetString(keys::replay(L), "true");
    return cash;
}

int EconomyManager::GetCurrentXPLevel(int L) const {
    return 2 * L;
}

// Uses the enemy list, not the Leveldesign.KillXP that TotalXpforLevel() adds: 5 enemies of 10 XP
// and 3 of 20 give 110.
int EconomyManager::KillXP(int L) const {
    const Economy* e = level(L);
    int sum = 0;
    if (e)
        for (const Enemy& en : e->enemy) sum += en.XP * en.CountPerLevel;
    return sum;
}

void EconomyManager::OnGameOver(int L) {
    if (popup.PopUpObject) popup.PopUpObject->SetActive(true);
    if (popup.Coin) popup.Coin->text = std::to_string(GoldforThisLevel(L));
    // Without a Cash text this call is skipped, and the level is not marked as paid here.
    if (popup.Cash) popup.Cash->text = std::to_string(CashforThisLevel(L));
    if (popup.XP) popup.XP->text = std::to_string(TotalXpforLevel(L));
    if (popup.Level) popup.Level->text = std::to_string(2 * L);
    // The buttons keep the action, so it holds a Ref and tests it before use instead of capturing
    // a bare this.
    eng::Ref<EconomyManager> self(this);
    auto hide = [self] {
        if (self) self->HidePopUp();
    };
    if (popup.Home) popup.Home->addOnClick(hide);
    if (popup.Replay) popup.Replay->addOnClick(hide);
}

void EconomyManager::HidePopUp() {
    if (popup.PopUpObject) popup.PopUpObject->SetActive(false);
}

void EconomyManager::OnButtonKill(int L) {
    CashforThisLevel(L);
}

}  // namespace dm
