/*
 * Decides at start whether a daily reward is due, and runs the panel of day buttons that pays it.
 * When 24 hours have passed since the saved moment, two delayed calls open the panel and enable
 * the button at the saved day index. Pressing that button stores the coins, the next index and the
 * new moment together, then marks the day and plays the effects. Both classes take the progress
 * from the prefs, so it carries over between sessions.
 */
#include "rewards/CheckDailyBonuns.h"

#include "core/Constants.h"
#include "core/PrefKeys.h"
#include "frontend/TopBarUiController.h"
#include "frontend/UIScreensHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/graphics/Camera.h"
#include "platform/os/Clock.h"
#include "platform/prefs/Prefs.h"
#include "rewards/RewardTime.h"

namespace dm {
using eng::Prefs;

constexpr int kDays = 7;

void CheckDailyBonuns::Awake() {
    if (DailyBonus && !refDailyBonusUIController)
        refDailyBonusUIController = DailyBonus->GetComponent<DailyBonusUiController>();
}

void CheckDailyBonuns::Start() {
    // A return from a battle opens the menu on its level selection with the battle's panel:
    // the calendar waits for a start on the main menu.
    if (auto* screens = eng::FindObjectOfType<UIScreensHandler>();
        screens && screens->screenId != screen::MainMenu)
        return;
    // Read once, so the set-back test and the 24-hour test compare against the same instant.
    const eng::DateTime now = eng::Clock::Now();
    if (Prefs::HasKey(keys::HasLogin)) {
        std::optional<eng::DateTime> last = moments::readGeneral(keys::LoginDayTime);
        if (!last) {
            // A moment that cannot be read counts as never collected: offered, and written
            // afresh.
            ResetTime();
            offered_ = true;
        } else if (*last > now) {
            // The clock was set back past the last collection: the day starts again from now,
            // never longer than a day, and nothing is paid for it.
            ResetTime();
        } else {
            // Elapsed hours count, not calendar days: collected at 20:00, the next reward is still
            // closed at 19:00 the day after and opens at 20:00. A longer gap does not reset the
            // day index.
            offered_ = (now - *last).TotalHours() >= 24.0;
        }
    } else {
        ResetTime();
        offered_ = true;
    }
    if (offered_) {
        // The panel is requested before the button because its Awake, which may first run on
        // activation, disables the day buttons; run later, it would undo the enabling.
        Invoke("ShowDailyBonusPopUp", 1.f);
        Invoke("ShowRewardButton", 1.f);
    }
}

void CheckDailyBonuns::ShowDailyBonusPopUp() {
    if (DailyBonus) DailyBonus->SetActive(true);
}

void CheckDailyBonuns::ShowRewardButton() {
    if (refDailyBonusUIController) refDailyBonusUIController->ActiveRewardImage();
}

int CheckDailyBonuns::CurrentGiftStatus() const {
    return Prefs::GetInt(keys::CurrentGiftCollected, 0);
}

void CheckDailyBonuns::RewardCollected(int amount) {
    // The coins, the next day and the moment of the collection are one change.
    PrefsChange change;
    // Start tests only that this key exists, so the stored 0 is enough to mark that a collection
    // has happened.
    change.setInt(keys::HasLogin, 0);
    const int old = CurrentGiftStatus();
    change.setInt(keys::CurrentGiftCollected, old + 1);
    change.addInt(keys::TotalCoins, amount);
    // Wraps the week: old 5 stores 6, while old 6 replaces the 7 set above with 0, so the first
    // day comes next.
    if (old >= kDays - 1) change.setInt(keys::CurrentGiftCollected, 0);
    change.setString(keys::LoginDayTime, moments::generalText(eng::Clock::Now()));
    change.commit();
    offered_ = false;
    if (auto* bar = eng::FindObjectOfType<TopBarUiController>(true)) bar->UpdateTopBarUi();
}

void CheckDailyBonuns::ResetTime() {
    Prefs::SetString(keys::LoginDayTime, moments::generalText(eng::Clock::Now()));
}

void DailyBonusUiController::Awake() {
    if (!refCheckDailyBonus) refCheckDailyBonus = eng::FindObjectOfType<CheckDailyBonuns>(true);
    if (!refCheckDailyBonus) return;
    // The index equals the days already collected in this week: with 3, the marks on buttons 0 to
    // 2 show and button 3 is next to pay.
    const int d = refCheckDailyBonus->CurrentGiftStatus();
    for (size_t i = 0; i < RewardImages.size(); ++i) {
        eng::UIButton* b = RewardImages[i].get();
        if (!b) continue;
        b->interactable = false;
        eng::Transform* t = b->transform();
        // Layout the buttons must keep: child 0 is the collected mark, child 1 the amount label.
        if (t->childCount() > 1)
            if (auto* label = t->GetChild(1)->gameObject()->GetComponent<eng::UIText>())
                label->text = "X" + std::to_string(i < RewardAmount.size() ? RewardAmount[i] : 0);
        if (eng::GameObject* m = mark(int(i))) m->SetActive(int(i) < d);
    }
}

eng::GameObject* DailyBonusUiController::mark(int day) const {
    if (day < 0 || size_t(day) >= RewardImages.size() || !RewardImages[size_t(day)]) return nullptr;
    eng::Transform* t = RewardImages[size_t(day)]->transform();
    return t->childCount() > 0 ? t->GetChild(0)->gameObject() : nullptr;
}

void DailyBonusUiController::ActiveRewardImage() {
    if (!refCheckDailyBonus) return;
    const int d = refCheckDailyBonus->CurrentGiftStatus();
    if (d >= 0 && size_t(d) < RewardImages.size() && RewardImages[size_t(d)])
        RewardImages[size_t(d)]->interactable = true;
}

void DailyBonusUiController::collect(int day) {
    // A negative day converts to a huge size_t, so the upper bound rejects it too.
    if (!refCheckDailyBonus || size_t(day) >= RewardImages.size()) return;
    eng::UIButton* b = RewardImages[size_t(day)].get();
    // Only the enabled day pays, and only once.
    if (!b || !b->interactable) return;
    // A day with no entry in RewardAmount adds 0 coins but still advances the index.
    refCheckDailyBonus->RewardCollected(
        size_t(day) < RewardAmount.size() ? RewardAmount[size_t(day)] : 0);
    if (eng::GameObject* m = mark(day)) m->SetActive(true);
    b->interactable = false;
    ShowCoins_Effect_And_Sound(day);
}

void DailyBonusUiController::ShowCoins_Effect_And_Sound(int day) {
    if (size_t(day) >= RewardImages.size() || !RewardImages[size_t(day)]) return;
    eng::Transform* button = RewardImages[size_t(day)]->transform();
    if (!CoinsEffect.empty() && eng::World::current().hasTemplate(CoinsEffect)) {
        eng::GameObject* fx = eng::Instantiate(CoinsEffect);
        if (fx) {
            // False keeps the effect's local placement relative to the button instead of its world
            // placement.
            fx->transform()->SetParent(button, false);
            fx->transform()->setLocalEulerAngles({0, -180, 0});
            eng::Destroy(fx, 2.f);
        }
    }
    if (CoinSound && Constants::isSoundOn()) {
        // Played at the main camera so distance does not fade it, or at the origin when there is
        // none.
        glm::vec3 at(0.f);
        if (eng::Camera* cam = eng::Camera::main()) at = cam->transform()->position();
        eng::AudioSource::PlayClipAtPoint(CoinSound, at);
    }
}

void DailyBonusUiController::ClosePress() {
    gameObject()->SetActive(false);
}

void DailyBonusUiController::ActiveRewardReceivePanel() {
    if (RewardReceivePanel) RewardReceivePanel->SetActive(true);
}

void DailyBonusUiController::DeactiveRewardReceivePanel() {
    if (RewardReceivePanel) RewardReceivePanel->SetActive(false);
}

}  // namespace dm
