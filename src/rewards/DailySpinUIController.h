#pragma once
// The wheel screen: the free spin of the day, a bought spin for 500 coins (after a yes/no
// question), the countdown to the next free spin and the reward pop-up. The drawn reward is
// stored the moment it is drawn, together with what the spin used up (the coins of a bought
// spin, the banked spin or the day of a free one, the moment of the free spin): the wheel
// only shows what has been won.
#include <string>

#include "platform/scene/World.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"

namespace dm {

class DailyBonusController;
class DailySpinManager;
class SpinstoreManager;
class PrefsChange;

class DailySpinUIController : public eng::Behaviour {
  public:
    static constexpr int SpinPrice = 500;

    eng::Ref<DailyBonusController> refBonus;
    eng::Ref<eng::UIButton> playBtn, buyspinBtn, backSpin;
    eng::Ref<eng::GameObject> rewardPanel, ClaimPanel, BuyPanel, FreeSpinPanel, TimerPanel;
    eng::Ref<eng::GameObject> popUp, popUpParent, NoCashpanel, ConformationPanel;
    eng::Ref<DailySpinManager> manager;
    eng::Ref<SpinstoreManager> storeManager;
    eng::Ref<eng::UIText> rewardText, rewardText2, RemaingingSpins, HR, Min, Sec;
    int spinsAvailable = 0;
    bool isFreeSpin = false;
    bool isGotFreeSpin = false;

    // Finds the timer and the spin store.
    void Awake() override;
    // Banks the first spin, shows the count and what is on offer.
    void Start() override;
    // The spin count, and the free spin or the countdown to it.
    void Update() override;

    // "Play" (the free spin) or "buySpin"; other texts do nothing.
    void ButtonPressed(const std::string& action);
    // A bought spin: refused with the not-enough-coins panel below 500 coins.
    void checkAndSpin();
    // Shows the free spin or the bought spin, as the timer says.
    void CheckandSpin();
    // The wheel has stopped on reward choice.
    void spinComplete(int choice, bool regular);
    // The reward's text (and, for an extra spin, the free spin again).
    void showRewardPopUp(int id);
    // OK on the reward pop-up.
    void rewardOK();
    void ClaimPanelOff();
    void BackSpin();
    // Closes the wheel.
    void OffDailySpin();
    // Asks before buying a spin.
    void BuySpinPress();
    // Refreshes the menu's coin bar.
    void UpdateCoinsBar();

    // The text reward id shows ("" for an identifier without a reward).
    static std::string rewardTextFor(int id);
    // Adds reward id to a change.
    static void addReward(int id, PrefsChange& change);

  private:
    void setInteractable(eng::UIButton* b, bool on);
    void showSpinLabel();
};

// The question before a spin is bought.
class AskPanel : public eng::Behaviour {
  public:
    eng::Ref<DailySpinUIController> wheel;
    // Buys the spin and closes.
    void YesPress();
    // Closes.
    void noClick();
};

}  // namespace dm
