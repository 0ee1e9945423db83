/*
 * Counts wins and losses per level in Prefs and derives a ratio from them; the object has no
 * fields of its own, so each call works on the stored values.
 */
#include "battle/LevelManager.h"

#include "core/PrefKeys.h"
#include "platform/prefs/Prefs.h"

namespace dm {
using eng::Prefs;

LevelManager* LevelManager::Instance() {
    return eng::FindObjectOfType<LevelManager>();
}

void LevelManager::PostAWin(int CurrentLevel) {
    const std::string key = keys::levelWin(CurrentLevel);
    Prefs::SetInt(key, Prefs::GetInt(key, 0) + 1);
}

void LevelManager::PostAFail(int CurrentLevel) {
    const std::string key = keys::levelFail(CurrentLevel);
    Prefs::SetInt(key, Prefs::GetInt(key, 0) + 1);
}

int LevelManager::GetWinFailRatio(int CurrentLevel) {
    const int fails = Prefs::GetInt(keys::levelFail(CurrentLevel), 0);
    if (fails <= 0) return 1;
    // Integer division drops the fraction: 5 wins and 2 losses give 2, while 1 win and 2 losses
    // give 0.
    const int ratio = Prefs::GetInt(keys::levelWin(CurrentLevel), 0) / fails;
    Prefs::SetFloat(keys::winLostRatio(CurrentLevel), float(ratio));
    return ratio;
}

}  // namespace dm
