#pragma once
// The lucky-level bonus of the end panels: a few levels of each mission carry a one-time reward
// (a tool kit, a shield or a missile) that the player collects on the panel of a cleared level.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/World.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"

namespace dm {

class GameStatePanel : public eng::Behaviour {
  public:
    std::vector<int> luckyLevels{3, 7, 12};  // the levels that carry a bonus, ascending
    bool isLevelClearState = false;          // this copy sits on the cleared-level panel
    int selectedLevel = 0;                   // the level just played
    int luckyIndex = -1;                     // index of the next open bonus, -1 none
    int currentLuckyLevel = 0;               // its level
    int luckyNo = 0;                         // the last reward drawn: 1 kit, 2 shield, 3 missile
    eng::Ref<eng::UIText> ref_BonusText;     // "on Level:7"
    eng::Ref<eng::UIButton> ref_Bonus_btn;   // collects the bonus
    eng::Ref<eng::GameObject> ref_HandPointing;   // pointer at the usable button
    eng::Ref<eng::GameObject> ref_Locker;         // lock icon on the button
    eng::Ref<eng::GameObject> ref_congratsPanel;  // the reward window
    eng::Ref<eng::UIText> ref_bonusMsg;           // what was awarded
    eng::Ref<eng::UIImage> ref_inventory;         // picture of the reward
    std::vector<std::string> rewardSprites{"medipack", "armour", "missile"};  // by reward - 1
    eng::ClipPtr CoinSound;  // played on collecting

    void Start() override;
    // Finds the next open bonus at or after the level just played.
    void setLuckyLevelStatus();
    // Makes the button usable on a cleared lucky level.
    void updateBonusStatus();
    // Collects: draws and gives the reward and opens the reward window.
    void showRewardPOP();
    // Closes the reward window and books the bonus as collected.
    void disableCongratsPanel();
    // Opens the reward window only.
    void bonusClick();
};

}  // namespace dm
