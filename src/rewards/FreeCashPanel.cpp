/*
 * Runs the free cash screen, with a reward that can be collected after a wait and another for
 * watching a video. The wait is stored as a pair: RewardTimer holds the seconds left at the moment
 * in LastGameTime. Start turns that pair into the due moment dueAt_, Update counts down to it, and
 * CollectTimerReward and ClosePanel write a fresh pair. Panels are found by the names of their
 * objects, and OpenPanel types a title into the one it shows.
 */
#include "rewards/FreeCashPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ads/RewardedVideo.h"
#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "core/SoundController.h"
#include "frontend/TopBarUiController.h"
#include "platform/os/Clock.h"
#include "platform/prefs/Prefs.h"
#include "rewards/RewardTime.h"
#include "store/StoreManager.h"

namespace dm {
using eng::Clock;
using eng::Prefs;

const char* rewardsName(rewards r) {
    return r == rewards::Gold ? "Gold" : "Cash";
}

void PanelSystem::Enable() {
    if (panel) panel->SetActive(true);
}

void PanelSystem::Disable() {
    if (panel) panel->SetActive(false);
}

// Takes msg by value because the sequence outlives the call, and OpenPanel passes a temporary.
// Label and speed are copied before the first wait, so later steps do not touch the PanelSystem.
eng::Sequence PanelSystem::typeMessage(std::string msg) {
    eng::Ref<eng::UIText> label = TitleMsg;
    const float speed = msgSpeed;
    if (label) label->text.clear();
    for (char ch : msg) {
        co_await eng::Wait::seconds(speed);
        // The label may have been destroyed during the wait, so it is checked again before each
        // character.
        if (!label) co_return;
        label->text += ch;
    }
}

namespace {

void refreshTopBar() {
    if (auto* bar = eng::FindObjectOfType<TopBarUiController>(true)) bar->UpdateTopBarUi();
}

// Pays through the store when there is one, otherwise straight into the stored balance.
void payCoins(int n) {
    if (StoreManager* inv = GameController::Instance()->storeManager.get())
        inv->addCoins(n);
    else
        Prefs::SetInt(keys::TotalCoins, Prefs::GetInt(keys::TotalCoins, 0) + n);
}

}  // namespace

std::string FreeCashPanel::countdownText(float seconds) {
    // Fractions are cut off and negative values count as 0: 3725.8 becomes 3725 and shows as 01h
    // 02m 05s.
    const int s = std::max(0, int(seconds));
    char buf[64];
    std::snprintf(buf, sizeof buf, "Collect In:\n%02dh %02dm %02ds", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

// Answers from the stored pair alone, without starting a countdown. A missing timer or an
// unreadable moment counts as due. With 1800 stored 600 seconds ago, 1200 are left and the answer
// is false.
bool FreeCashPanel::rewardDue(float waitSeconds) {
    if (!Prefs::HasKey(keys::RewardTimer)) return true;
    const std::optional<eng::DateTime> saved = moments::readBinary(keys::LastGameTime);
    if (!saved) return true;
    const eng::DateTime now = Clock::Now();
    // The cap keeps a larger stored value from stretching the wait. If the saved moment lies ahead
    // of the clock, nothing is subtracted below.
    float left = std::min(Prefs::GetFloat(keys::RewardTimer, 0.f), waitSeconds);
    if (*saved <= now) left -= float((now - *saved).TotalSeconds());
    return left <= 0.f;
}

void FreeCashPanel::click() {
    if (SoundController* s = GameController::Instance()->soundController.get())
        s->PlayButtonClick();
}

void FreeCashPanel::setCollectable() {
    // Also stops the countdown, because Update returns at once while this is set.
    canCollectReward = true;
    rewardTime = 0.f;
    if (FreeCashTimeTxt)
        FreeCashTimeTxt->text =
            "Collect!\n" + std::to_string(TimerReward) + " " + rewardsName(rewardType);
}

void FreeCashPanel::Start() {
    currentDate = Clock::Now();
    const std::optional<eng::DateTime> saved = moments::readBinary(keys::LastGameTime);
    bool waiting = false;
    if (Prefs::HasKey(keys::RewardTimer)) {
        if (!saved) {
            // No save moment that can be read: counted as long ago, so the reward is due.
            rewardTime = 0.f;
        } else if (*saved > currentDate) {
            // The clock was set back past the save: the wait goes on from now, never longer
            // than the full wait.
            Difference = eng::TimeSpan::Zero();
            rewardTime = Prefs::GetFloat(keys::RewardTimer, 0.f);
        } else {
            Difference = currentDate - *saved;
            // Time spent away counts towards the wait: 1200 seconds stored 300 seconds ago leave
            // 900.
            rewardTime = Prefs::GetFloat(keys::RewardTimer, 0.f) - float(Difference.TotalSeconds());
        }
        rewardTime = std::min(rewardTime, TimeInSecondsToRewardAfter);
        if (rewardTime > 0.f) {
            canCollectReward = false;
            waiting = true;
            // A fixed moment rather than a running counter, so the countdown follows the clock and
            // does not depend on the frame rate.
            dueAt_ = currentDate.AddSeconds(rewardTime);
            if (FreeCashTimeTxt) FreeCashTimeTxt->text = countdownText(rewardTime);
        }
    }
    if (!waiting) {
        if (!Prefs::HasKey(keys::RewardTimer))
            Prefs::SetFloat(keys::RewardTimer, TimeInSecondsToRewardAfter);
        setCollectable();
    }
    // A usable moment is left alone, because RewardTimer counts from it; moving it to now without
    // lowering the timer would start the stored wait over.
    if (!saved || *saved > currentDate)
        Prefs::SetString(keys::LastGameTime, moments::binaryText(currentDate));
    ShowOfferyPanel(false);
    OpenPanel("MainPanel");
}

void FreeCashPanel::Update() {
    if (canCollectReward) return;
    const eng::DateTime now = Clock::Now();
    // A clock set back while the screen is open never makes the wait longer than a full one.
    if ((dueAt_ - now).TotalSeconds() > TimeInSecondsToRewardAfter)
        dueAt_ = now.AddSeconds(TimeInSecondsToRewardAfter);
    rewardTime = float((dueAt_ - now).TotalSeconds());
    if (rewardTime > 0.f) {
        if (FreeCashTimeTxt) FreeCashTimeTxt->text = countdownText(rewardTime);
    } else {
        setCollectable();
    }
}

void FreeCashPanel::CollectTimerReward() {
    click();
    if (!canCollectReward) {
        // Nothing is paid or written on this path; the panel's title quotes the countdown as it
        // stands now.
        OpenPanel("TimerRewardPanel_timer_running");
        return;
    }
    // The coins and the new wait with its start are stored together, so a restart right after
    // the collection never pays again.
    const eng::DateTime now = Clock::Now();
    PrefsChange change;
    if (rewardType == rewards::Cash) change.addInt(keys::TotalCoins, TimerReward);
    change.setFloat(keys::RewardTimer, TimeInSecondsToRewardAfter);
    change.setString(keys::LastGameTime, moments::binaryText(now));
    change.commit();
    if (rewardType == rewards::Cash) refreshTopBar();
    // The fields follow the stored pair and use the same now, so the open screen and a later Start
    // agree on the due moment.
    canCollectReward = false;
    rewardTime = TimeInSecondsToRewardAfter;
    dueAt_ = now.AddSeconds(rewardTime);
    if (FreeCashTimeTxt) FreeCashTimeTxt->text = countdownText(rewardTime);
    OpenPanel("TimerRewardPanel_No_Timer");
}

void FreeCashPanel::ClosePanel(const std::string& name) {
    click();
    for (PanelSystem& p : Panels)
        if (p.panel && p.panel->name == name) p.Disable();
    // Stops the typing of all panels, not just the one being closed, so no title goes on being
    // written.
    for (eng::SequenceHandle h : typing_) StopSequence(h);
    typing_.clear();
    if (name != "MainPanel") return;
    if (!canCollectReward) {
        // Saves the seconds left together with their moment, since neither means anything without
        // the other. Closing with 700 seconds left stores 700 and now, and the next Start
        // subtracts the time away.
        PrefsChange change;
        change.setString(keys::LastGameTime, moments::binaryText(Clock::Now()));
        change.setFloat(keys::RewardTimer, std::max(rewardTime, 0.f));
        change.commit();
    }
    // Reached only for "MainPanel": closing another panel hides it and keeps the screen alive.
    eng::Destroy(gameObject());
}

std::string FreeCashPanel::titleFor(const std::string& name) const {
    const std::string reward = std::to_string(TimerReward) + " " + rewardsName(rewardType);
    if (name == "OfferyPanel") return "Complete offers to earn \n Free Cash";
    if (name == "VideoCashPanel")
        return "Watch video to earn \n" + std::to_string(videoReward) + " " +
               rewardsName(rewardType);
    if (name == "TimerRewardPanel_timer_running")
        return "Earn " + reward + " FREE! \n" + (FreeCashTimeTxt ? FreeCashTimeTxt->text : "") +
               "\n \n Watch Video or Complete offer to earn more Cash";
    if (name == "TimerRewardPanel_No_Timer")
        return "Congratulations!\n You have earned " + reward + "\nCome back in: \n 30m 00s";
    if (name == "MainPanel") return "Free Cash";
    return "";
}

void FreeCashPanel::OpenPanel(const std::string& name) {
    for (PanelSystem& p : Panels) {
        if (!p.panel) continue;
        if (p.panel->name == name) {
            p.Enable();
            typing_.push_back(StartSequence(p.typeMessage(titleFor(name))));
        } else if (p.panel->name != "MainPanel") {
            p.Disable();
        }
    }
}

void FreeCashPanel::AddPress() {
    click();
    eng::Ref<FreeCashPanel> self(this);
    const VideoAsk ask = askRewardedVideo([self] {
        // The player may close the screen before the video ends, and ClosePanel destroys it, so
        // the callback checks that the panel still exists.
        if (self) self->RewardedVideoCompleted();
    });
    // The apology uses the same panel and title as the congratulations. Other answers show nothing
    // here; a finished video reports through the callback.
    if (ask == VideoAsk::NoManager) {
        if (congratsVideoPanel) congratsVideoPanel->SetActive(true);
        if (congratsTitle)
            congratsTitle->text =
                "Sorry\n Video is not available.\n Check your internet connection";
    }
}

void FreeCashPanel::RewardedVideoCompleted() {
    if (congratsVideoPanel) congratsVideoPanel->SetActive(true);
    // Paid before the bar is refreshed, so the bar can show the new balance. The timed reward's
    // wait is not affected.
    payCoins(videoReward);
    if (congratsTitle) congratsTitle->text = "Congratulations\n You have got 100 Cash.";
    refreshTopBar();
}

void FreeCashPanel::CloseCongratsPanel() {
    click();
    if (congratsVideoPanel) congratsVideoPanel->SetActive(false);
}

void FreeCashPanel::ShowOfferyPanel(bool on) {
    if (OfferyPanel) OfferyPanel->SetActive(on);
}

}  // namespace dm
