#pragma once
// The free-cash screen: a coin reward every 30 minutes, and coins for a rewarded video. Made
// from its template by the main menu and destroyed when its main panel closes; between
// visits the wait lives in "RewardTimer" (seconds left) and "LastGameTime" (when they were
// saved).
#include <string>
#include <vector>

#include "platform/os/DateTime.h"
#include "platform/scene/World.h"
#include "platform/ui/UIText.h"

namespace dm {

enum class rewards { Cash = 0, Gold = 1 };
// The reward kind's name as texts show it ("Cash", "Gold").
const char* rewardsName(rewards r);

// One of the screen's panels, picked by its object's name, with a title typed out a character
// at a time.
struct PanelSystem {
    eng::Ref<eng::GameObject> panel;
    eng::Ref<eng::UIText> TitleMsg;
    float msgSpeed = 0.2f;  // seconds per character

    void Enable();
    void Disable();
    // Types msg into TitleMsg, one character every msgSpeed seconds (a sequence of owner).
    eng::Sequence typeMessage(std::string msg);
};

class FreeCashPanel : public eng::Behaviour {
  public:
    rewards rewardType = rewards::Cash;
    float TimeInSecondsToRewardAfter = 1800.f;
    int TimerReward = 100;
    int videoReward = 100;
    eng::Ref<eng::UIText> FreeCashTimeTxt;
    eng::Ref<eng::GameObject> congratsVideoPanel;
    eng::Ref<eng::UIText> congratsTitle;
    eng::Ref<eng::GameObject> OfferyPanel;  // may be missing
    float rewardTime = 0.f;                 // seconds left
    bool canCollectReward = false;
    eng::DateTime currentDate;
    eng::TimeSpan Difference;
    std::vector<PanelSystem> Panels;

    // Works out the wait left since the last visit and opens the main panel.
    void Start() override;
    // The countdown, read from the game's clock.
    void Update() override;

    void OpenPanel(const std::string& name);
    // Closes every panel of that name; closing the main panel saves the wait and destroys the
    // screen.
    void ClosePanel(const std::string& name);
    // Pays the timer reward when it is due, else says how long to wait.
    void CollectTimerReward();
    // Asks for a rewarded video.
    void AddPress();
    void VideoRewards() { AddPress(); }
    // The video was earned: the video reward.
    void RewardedVideoCompleted();
    void CloseCongratsPanel();
    // Shows or hides the offers panel when there is one.
    void ShowOfferyPanel(bool on);

    // True when the timer reward could be collected now (what the screen would offer if it
    // opened), from the stored wait alone.
    static bool rewardDue(float waitSeconds = 1800.f);
    // "Collect In:\n00h 29m 59s" for the seconds left.
    static std::string countdownText(float seconds);

  private:
    void click();
    void setCollectable();
    std::string titleFor(const std::string& name) const;
    std::vector<eng::SequenceHandle> typing_;
    eng::DateTime dueAt_;  // when the running wait ends
};

}  // namespace dm
