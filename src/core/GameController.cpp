/*
 * Tracks the furthest unlocked stage twice: as "M_L" text in Prefs and as two cached numbers.
 * Start() and the two get methods refresh the cache from the store, while UnlockNextStage() trusts
 * the cache alone. The cache begins at 0 and 0, so it has to be loaded before a win can match it.
 */
#include "core/GameController.h"

#include <cctype>

#include "core/PrefKeys.h"
#include "platform/os/Log.h"
#include "platform/prefs/Prefs.h"

namespace dm {
using eng::Prefs;

namespace {
// A signed 16-bit decimal number with optional surrounding blanks.
std::optional<int> parseInt16(const std::string& s) {
    size_t i = 0, n = s.size();
    while (i < n && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    while (n > i && std::isspace(static_cast<unsigned char>(s[n - 1]))) --n;
    if (i == n) return std::nullopt;
    bool neg = false;
    if (s[i] == '+' || s[i] == '-') neg = s[i++] == '-';
    // A sign with no digits after it is not a number.
    if (i == n) return std::nullopt;
    long v = 0;
    for (; i < n; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
        v = v * 10 + (s[i] - '0');
        // Stopping here keeps v from overflowing on long digit strings; 32768 itself passes
        // because -32768 needs it, and the range test below refuses it when positive.
        if (v > 32768) return std::nullopt;
    }
    if (neg) v = -v;
    if (v < -32768 || v > 32767) return std::nullopt;
    return int(v);
}
}  // namespace

std::optional<std::pair<int, int>> GameController::parseProgress(const std::string& text) {
    size_t us = text.find('_');
    if (us == std::string::npos) return std::nullopt;
    // A second underscore ends the level part, so "2_7_x" reads as 2 and 7.
    size_t us2 = text.find('_', us + 1);
    auto m = parseInt16(text.substr(0, us));
    auto l = parseInt16(text.substr(us + 1, us2 == std::string::npos ? std::string::npos
                                                                      : us2 - us - 1));
    if (!m || !l) return std::nullopt;
    return std::make_pair(*m, *l);
}

std::pair<int, int> GameController::storedProgress() {
    std::string text = Prefs::GetString(keys::unlockedMissions, "1_1");
    if (auto p = parseProgress(text)) return *p;
    // The bad text stays in the store, so each later read warns again.
    eng::Log::warn("stored progress \"" + text + "\" is not M_L; reading it as 1_1");
    return {1, 1};
}

void GameController::Start() {
    if (Prefs::HasKey(keys::unlockedMissions)) {
        auto [m, l] = storedProgress();
        unlockedMissions_ = m;
        unlockedLevels_ = l;
    } else {
        Prefs::SetString(keys::unlockedMissions, "1_1");
        unlockedMissions_ = 1;
        unlockedLevels_ = 1;
    }
}

int GameController::getUnlockedMissions() {
    unlockedMissions_ = storedProgress().first;
    return unlockedMissions_;
}

int GameController::getUnlockedLevels() {
    unlockedLevels_ = storedProgress().second;
    return unlockedLevels_;
}

int GameController::UnlockNextStage() {
    int M = unlockedMissions_, L = unlockedLevels_;
    // Only a win on the furthest stage advances; replaying an earlier one returns 0 and changes
    // nothing.
    if (SelectedMission != M || SelectedLevel != L) return 0;
    if (SelectedLevel < totalLevels) {
        unlockedLevels_ = SelectedLevel + 1;
        Prefs::SetString(keys::unlockedMissions,
                         std::to_string(M) + "_" + std::to_string(SelectedLevel + 1));
        return 1;
    }
    if (SelectedLevel == totalLevels) {
        unlockedMissions_ = M + 1;
        unlockedLevels_ = 1;
        // Missions above 2 are not stored. With 15 levels, winning 1_15 stores "2_1", but winning
        // 2_15 moves only the cache to 3 and 1; the store keeps "2_15", which the get methods then
        // read back.
        if (M + 1 <= 2) Prefs::SetString(keys::unlockedMissions, std::to_string(M + 1) + "_1");
        return 2;
    }
    return 0;
}

}  // namespace dm
