#include "rewards/DailySpinManager.h"

#include <algorithm>

#include "core/PrefKeys.h"
#include "platform/os/Clock.h"
#include "platform/prefs/Prefs.h"
#include "rewards/RewardTime.h"

namespace dm {
using eng::Clock;
using eng::Prefs;

void DailySpinManager::Awake() {
    if (instance_ && instance_.get() != this) {
        eng::Destroy(gameObject());
        return;
    }
    instance_ = this;
    eng::DontDestroyOnLoad(gameObject());
    initialize();
}

void DailySpinManager::Start() {
    CheckforDayNew();
    CheckatStart();
}

void DailySpinManager::Update() {
    CheckforDayNew();
    // The offer comes as soon as the day is over, not only at the next start.
    if (!isSpinAvailable && (difference.TotalHours() >= 24.0 || neverSpun_)) isSpinAvailable = true;
    if (DailySpinObj) DailySpinObj->SetActive(isSpinAvailable);
}

void DailySpinManager::CheckforDayNew() {
    currentDate = Clock::Now();
    std::optional<eng::DateTime> last = moments::readBinary(keys::LastSpin);
    if (!last) {
        // Never spun, or a moment that cannot be read: the free spin is on offer and the
        // moment is written afresh.
        Prefs::SetString(keys::LastSpin, moments::binaryText(currentDate));
        if (DailySpinObj) DailySpinObj->SetActive(true);
        neverSpun_ = true;
        last = currentDate;
    } else if (*last > currentDate) {
        // The clock was set back past the last spin: the wait starts again from now, so it
        // is never longer than a day and nothing is paid for it.
        Prefs::SetString(keys::LastSpin, moments::binaryText(currentDate));
        last = currentDate;
    }
    oldDate = *last;
    difference = currentDate - oldDate;
}

void DailySpinManager::CheckatStart() {
    if (!Prefs::HasKey(keys::LastSpin)) {
        Prefs::SetString(keys::LastSpin, moments::binaryText(Clock::Now()));
        isSpinAvailable = true;
    } else if (difference.TotalHours() >= 24.0 || neverSpun_) {
        isSpinAvailable = true;
        if (DailySpinObj) DailySpinObj->SetActive(true);
    } else {
        isSpinAvailable = false;
    }
    if (!Prefs::HasKey(keys::SpinAvailable)) isSpinAvailable = true;
}

void DailySpinManager::consumeTodaysBonus() {
    Prefs::SetInt(keys::dailyLoginDayClaimed(currentDay), 1);
    isClaimed = true;
}

void DailySpinManager::UpdateNextDay() {
    consumeTodaysBonus();
    currentDay = Prefs::GetInt(keys::DailyLoginDay, 1) + 1;
    Prefs::SetInt(keys::DailyLoginDay, currentDay);
    Prefs::SetString(keys::DailyLoginTime, moments::binaryText(Clock::Now()));
}

void DailySpinManager::initialize() {
    currentDay = Prefs::GetInt(keys::DailyLoginDay, 1);
    isClaimed = Prefs::GetInt(keys::dailyLoginDayClaimed(currentDay), 0) != 0;
}

void SpinstoreManager::Awake() {
    if (instance_ && instance_.get() != this) {
        eng::Destroy(gameObject());
        return;
    }
    instance_ = this;
    eng::DontDestroyOnLoad(gameObject());
}

int SpinstoreManager::GetTotalCashCount() const {
    return Prefs::GetInt(keys::TotalCoins, 0);
}

void SpinstoreManager::addCash(int n) {
    Prefs::SetInt(keys::TotalCoins, GetTotalCashCount() + n);
}

void SpinstoreManager::consumeCash(int n) {
    Prefs::SetInt(keys::TotalCoins, std::max(GetTotalCashCount(), 0) - n);
}

int SpinstoreManager::GetTotalXPCount() const {
    return Prefs::GetInt(keys::curr_xp, 0);
}

void SpinstoreManager::addXP(int n) {
    Prefs::SetInt(keys::curr_xp, GetTotalXPCount() + n);
}

int SpinstoreManager::GetTotalSpins() const {
    return Prefs::GetInt(keys::TotalSpins, 0);
}

void SpinstoreManager::addSpins(int n) {
    Prefs::SetInt(keys::TotalSpins, GetTotalSpins() + n);
}

void SpinstoreManager::consumeSpin() {
    Prefs::SetInt(keys::TotalSpins, std::max(GetTotalSpins() - 1, 0));
}

}  // namespace dm
