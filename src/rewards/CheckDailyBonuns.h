#pragma once
// The seven-day login calendar. CheckDailyBonuns decides at the start of the menu whether the
// bonus is offered (on the first start, and once a day has passed since the last collection)
// and keeps the calendar's state; DailyBonusUiController is the pop-up with the seven days,
// of which only the next one can be collected.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/World.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"

namespace dm {

class DailyBonusUiController;

class CheckDailyBonuns : public eng::Behaviour {
    ENG_METHODS(CheckDailyBonuns, eng::Behaviour) {
        t.add("ShowDailyBonusPopUp", &CheckDailyBonuns::ShowDailyBonusPopUp);
        t.add("ShowRewardButton", &CheckDailyBonuns::ShowRewardButton);
    }

  public:
    eng::Ref<eng::GameObject> DailyBonus;  // the pop-up
    eng::Ref<DailyBonusUiController> refDailyBonusUIController;

    // Takes the pop-up's controller.
    void Awake() override;
    // Offers the bonus when it is due.
    void Start() override;

    void ShowDailyBonusPopUp();
    // Lets the current day's button be pressed.
    void ShowRewardButton();
    // Index (0 to 6) of the next day to collect.
    int CurrentGiftStatus() const;
    // Pays amount and moves the calendar on by one day (after the seventh back to the first).
    void RewardCollected(int amount);
    // The last collection is now.
    void ResetTime();
    // True when the bonus is offered at this start.
    bool offered() const { return offered_; }

  private:
    bool offered_ = false;
};

class DailyBonusUiController : public eng::Behaviour {
  public:
    eng::Ref<CheckDailyBonuns> refCheckDailyBonus;
    std::vector<eng::Ref<eng::UIButton>> RewardImages;  // the seven day buttons
    std::vector<int> RewardAmount;                      // coins of each day
    std::string CoinsEffect;                            // template of the coin effect
    eng::ClipPtr CoinSound;
    eng::Ref<eng::GameObject> RewardReceivePanel;
    eng::Ref<eng::UIText> RewardRemainingText;

    // Labels the days and marks those already collected.
    void Awake() override;

    void RewardCollected_Day1() { collect(0); }
    void RewardCollected_Day2() { collect(1); }
    void RewardCollected_Day3() { collect(2); }
    void RewardCollected_Day4() { collect(3); }
    void RewardCollected_Day5() { collect(4); }
    void RewardCollected_Day6() { collect(5); }
    void RewardCollected_Day7() { collect(6); }
    // Lets the current day's button be pressed.
    void ActiveRewardImage();
    void ShowCoins_Effect_And_Sound(int day);
    // Hides the pop-up.
    void ClosePress();
    void ActiveRewardReceivePanel();
    void DeactiveRewardReceivePanel();

  private:
    void collect(int day);
    eng::GameObject* mark(int day) const;
};

}  // namespace dm
