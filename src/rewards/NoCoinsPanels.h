#pragma once
// The panels that offer coins when the balance is short: NotEnoughCoinsUI on the store's
// not-enough-coins screen, NoCoins where the wheel cannot sell a spin, and NoVideoPanel,
// the notice that no video can be shown. Each pays 100 coins, in the rewarded-video
// call-back where a video is asked for.
#include "platform/scene/World.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace dm {

class StoreUIController;

class NotEnoughCoinsUI : public eng::Behaviour {
  public:
    eng::Ref<eng::UIImage> videoBtn;
    eng::Ref<StoreUIController> refStoreUI;
    eng::Ref<eng::GameObject> congratsWindow;
    int rewardCoins = 100;

    // The video button shows in white.
    void Start() override;
    // Hides the congratulations and refreshes the store's counters.
    void OnDisable() override;
    // Asks for a video when one is ready.
    void WatchVideo();
    // The video was earned: 100 coins.
    void videoCompleteCB();
    // Back to the store screen before.
    void OkBtnClicked();
    bool isAddAvailable() const { return true; }
};

class NoCoins : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> notificationPanel;
    eng::Ref<eng::UIText> title, description;
    int rewardCoins = 100;

    // Asks for a video; with none ready the coins are paid at once.
    void AddPress();
    void GiveReward() { OpenNotificationPanel(1); }
    // Pays the coins and says so.
    void OpenNotificationPanel(int isreward);
    void CloseNotificationPanel();
    void ClosePress();
};

class NoVideoPanel : public eng::Behaviour {
  public:
    void ClosePanel();
};

}  // namespace dm
