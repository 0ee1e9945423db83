/*
 * Runs the wheel screen from button press to reward pop-up. A press asks DailyBonusController for
 * a draw, commits the cost and the prize in one PrefsChange, and leaves the wheel turning;
 * spinComplete later enables the buttons and shows the text, without paying anything itself.
 * DailySpinManager's isSpinAvailable decides between the free spin and the countdown, except while
 * isGotFreeSpin holds the screen on an extra spin that was just won. rewardOK then brings the
 * manager's timer in line with the stored moment.
 */
#include "rewards/DailySpinUIController.h"

#include <algorithm>

#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "core/SoundController.h"
#include "frontend/TopBarUiController.h"
#include "platform/os/Clock.h"
#include "platform/prefs/Prefs.h"
#include "rewards/DailyBonusController.h"
#include "rewards/DailySpinManager.h"
#include "rewards/RewardTime.h"

namespace dm {
using eng::Prefs;

namespace {

void show(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

// Fills in only the references that were not assigned beforehand, so an assigned manager or store
// is kept.
void DailySpinUIController::Awake() {
    if (!manager) manager = DailySpinManager::Instance();
    if (!storeManager) storeManager = SpinstoreManager::Instance();
}

void DailySpinUIController::setInteractable(eng::UIButton* b, bool on) {
    if (b) b->interactable = on;
}

void DailySpinUIController::showSpinLabel() {
    if (!RemaingingSpins) return;
    const int n = Prefs::GetInt(keys::TotalSpins, 0);
    RemaingingSpins->text = "Remaining Spins  " + std::to_string(std::max(n, 0));
}

void DailySpinUIController::Start() {
    // A missing key means a first visit and banks one spin; a stored 0 is left alone, so used-up
    // spins do not come back.
    if (!Prefs::HasKey(keys::TotalSpins)) Prefs::SetInt(keys::TotalSpins, 1);
    if (Prefs::GetInt(keys::TotalSpins, 0) <= 0) {
        setInteractable(playBtn.get(), false);
        if (RemaingingSpins) RemaingingSpins->text = "Remaining Spins  0";
    } else {
        showSpinLabel();
    }
    CheckandSpin();
}

void DailySpinUIController::Update() {
    // After an extra spin is won, the panels stay as CheckandSpin left them until the next "Play"
    // clears the flag. Otherwise the countdown would replace the free spin once rewardOK withdraws
    // the manager's offer.
    if (isGotFreeSpin) return;
    if (!Prefs::HasKey(keys::TotalSpins)) Prefs::SetInt(keys::TotalSpins, 1);
    showSpinLabel();
    DailySpinManager* m = manager.get();
    if (!m) return;
    if (m->isSpinAvailable) {
        if (HR) HR->text = "00";
        if (Min) Min->text = ": 00";
        if (Sec) Sec->text = ": 00";
        show(FreeSpinPanel.get(), true);
        show(BuyPanel.get(), false);
    } else {
        // The countdown is 24 hours less the elapsed time, with the borrow spread over the fields:
        // 5 h 20 min 15 s elapsed shows 18, :39 and :45.
        if (HR) HR->text = std::to_string(23 - m->hours());
        if (Min) Min->text = ":" + std::to_string(59 - m->Min());
        if (Sec) Sec->text = ":" + std::to_string(60 - m->Sec());
        show(FreeSpinPanel.get(), false);
        show(BuyPanel.get(), true);
    }
}

void DailySpinUIController::ButtonPressed(const std::string& action) {
    if (action == "Play") {
        DailyBonusController* wheel = refBonus.get();
        // A second draw during a turn would overwrite the id that EndRandomChoice still has to
        // report.
        if (!wheel || wheel->spinning) return;
        setInteractable(playBtn.get(), false);
        setInteractable(buyspinBtn.get(), false);
        isFreeSpin = true;
        setInteractable(backSpin.get(), false);
        isGotFreeSpin = false;
        if (!wheel->ChoiceRandom(true)) return;
        // What the free spin uses up and what it wins, stored together.
        PrefsChange change;
        spinsAvailable = Prefs::GetInt(keys::TotalSpins, 0);
        // A banked spin is used up first. With none left, the login day is claimed and moved on
        // with the same three writes as DailySpinManager::UpdateNextDay, gathered here so that
        // they are committed with the reward.
        if (spinsAvailable <= 0) {
            const int day = manager ? manager->currentDay : Prefs::GetInt(keys::DailyLoginDay, 1);
            change.setInt(keys::dailyLoginDayClaimed(day), 1);
            change.setInt(keys::DailyLoginDay, Prefs::GetInt(keys::DailyLoginDay, 1) + 1);
            change.setString(keys::DailyLoginTime, moments::binaryText(eng::Clock::Now()));
        } else {
            change.setInt(keys::TotalSpins, std::max(spinsAvailable - 1, 0));
        }
        addReward(wheel->id, change);
        // Restarts the 24 hours that CheckforDayNew measures, whichever way the spin was paid for.
        change.setString(keys::LastSpin, moments::binaryText(eng::Clock::Now()));
        change.setString(keys::SpinAvailable, "true");
        change.commit();
        // Without this the manager's Update would keep offering the free spin after a first visit,
        // however recent the stored moment is.
        if (manager) manager->freeSpinRecorded();
    } else if (action == "buySpin") {
        isFreeSpin = false;
        checkAndSpin();
    }
    // "Exit" and any other text do nothing.
}

void DailySpinUIController::checkAndSpin() {
    DailyBonusController* wheel = refBonus.get();
    const int balance = Prefs::GetInt(keys::TotalCoins, 0);
    if (balance < SpinPrice) {
        // Exactly SpinPrice coins are enough; below that nothing is drawn or written.
        show(NoCashpanel.get(), true);
    } else if (wheel && !wheel->spinning && wheel->ChoiceRandom(false)) {
        setInteractable(buyspinBtn.get(), false);
        setInteractable(playBtn.get(), false);
        // The price and the prize in one write: never coins spent without the spin's reward.
        PrefsChange change;
        // The price is set before addReward, which may add coins to the same key.
        change.setInt(keys::TotalCoins, std::max(balance, 0) - SpinPrice);
        addReward(wheel->id, change);
        // Rewards 5 and 6 bring an extra spin, and winning one here restarts the wait for the
        // daily free spin as well.
        if (wheel->id == 5 || wheel->id == 6)
            change.setString(keys::LastSpin, moments::binaryText(eng::Clock::Now()));
        change.commit();
        setInteractable(backSpin.get(), false);
        UpdateCoinsBar();
    }
    showSpinLabel();
}

// Chooses which offer is visible and, unlike checkAndSpin, draws nothing. Without a manager the
// free spin counts as not on offer.
void DailySpinUIController::CheckandSpin() {
    spinsAvailable = Prefs::GetInt(keys::TotalSpins, 0);
    const bool free = manager && manager->isSpinAvailable;
    setInteractable(playBtn.get(), free);
    show(FreeSpinPanel.get(), free);
    show(BuyPanel.get(), !free);
    setInteractable(buyspinBtn.get(), true);
}

void DailySpinUIController::spinComplete(int choice, bool regular) {
    if (regular) {
        // The stored counters moved when the reward was drawn; the timer follows them here.
        spinsAvailable = Prefs::GetInt(keys::TotalSpins, 0);
        // Reads currentDay and isClaimed again, since ButtonPressed may have moved the stored
        // login day past the manager's copy.
        if (manager) manager->initialize();
    }
    if (manager && manager->isSpinAvailable) setInteractable(playBtn.get(), true);
    setInteractable(buyspinBtn.get(), true);
    showRewardPopUp(choice);
    setInteractable(playBtn.get(), true);
    showSpinLabel();
    setInteractable(backSpin.get(), true);
}

// The identifiers must stay in step with addReward, which pays what these texts announce.
std::string DailySpinUIController::rewardTextFor(int id) {
    switch (id) {
        case 1:
        case 7:
            return "You have got 2 missiles.";
        case 2:
            return "You have got 2 toolkits.";
        case 3:
            return "You have got 150 cash.";
        case 4:
            return "You have got 2 Tool kits.";
        case 5:
            return "You have got a free spins";
        case 6:
            return "You have got a free spin";
        case 8:
            return "You have got 150 cash";
        default:
            return "";
    }
}

// Only collects the prize in change; nothing is stored until the caller commits. An identifier
// outside 1 to 8 adds nothing.
void DailySpinUIController::addReward(int id, PrefsChange& change) {
    switch (id) {
        case 1:
        case 7:
            change.addInt(keys::MissilesCount, 2);
            break;
        case 2:
        case 4:
            change.addInt(keys::MedicPackCount, 2);
            break;
        case 3:
        case 8:
            change.addInt(keys::TotalCoins, 150);
            break;
        case 5:
        case 6:
            change.addInt(keys::TotalSpins, 1);
            break;
        default:
            break;
    }
}

void DailySpinUIController::showRewardPopUp(int id) {
    const std::string text = rewardTextFor(id);
    if (!text.empty() && rewardText2) rewardText2->text = text;
    if (id == 3 || id == 8) UpdateCoinsBar();
    if (id == 5 || id == 6) {
        // The extra spin was banked with the draw; the free spin is offered again.
        isGotFreeSpin = true;
        // Set before CheckandSpin, which reads it to choose the panel and the state of playBtn.
        if (manager) manager->isSpinAvailable = true;
        isFreeSpin = true;
        CheckandSpin();
    }
    show(rewardPanel.get(), true);
    showSpinLabel();
}

void DailySpinUIController::rewardOK() {
    show(rewardPanel.get(), false);
    show(ClaimPanel.get(), true);
    showSpinLabel();
    // The moment of a free spin was stored with its reward.
    if (DailySpinManager* m = manager.get()) {
        m->CheckforDayNew();
        m->CheckatStart();
        // Has to come last, because CheckatStart may have switched the offer on. If a free spin is
        // still due after a bought one, the manager's next Update offers it again.
        m->isSpinAvailable = false;
    }
}

void DailySpinUIController::ClaimPanelOff() {
    show(ClaimPanel.get(), false);
}

void DailySpinUIController::BackSpin() {
    if (backSpin) backSpin->gameObject()->SetActive(false);
    gameObject()->SetActive(false);
}

void DailySpinUIController::OffDailySpin() {
    // Hides the parent object and this screen with it; without a parent nothing happens.
    if (eng::Transform* p = transform()->parent()) p->gameObject()->SetActive(false);
}

void DailySpinUIController::BuySpinPress() {
    show(ConformationPanel.get(), true);
}

void DailySpinUIController::UpdateCoinsBar() {
    if (auto* bar = eng::FindObjectOfType<TopBarUiController>(true)) bar->UpdateTopBarUi();
}

void AskPanel::YesPress() {
    // The question closes whether or not the purchase goes through; a refusal shows up through
    // NoCashpanel.
    if (wheel) wheel->ButtonPressed("buySpin");
    gameObject()->SetActive(false);
}

void AskPanel::noClick() {
    gameObject()->SetActive(false);
}

}  // namespace dm
