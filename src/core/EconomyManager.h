#pragma once
// A per-level economy table (gold, cash, score and experience per level, and per-enemy
// rewards) with a small result pop-up; the cash payout falls to a quarter on replays.
#include <string>
#include <vector>

#include "platform/scene/World.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"

namespace dm {

class EconomyManager : public eng::Behaviour {
  public:
    struct Enemy {
        std::string EnemyName;
        int EnemyTag = 0;
        int killReward = 0;
        int CountPerLevel = 0;
        int XP = 0;
    };
    struct LevelDesign {
        int Gold = 0, Cash = 0, Score = 0, LevelXP = 0, KillXP = 0;
        int ReplayCoins = 0, ReplayMax = 0, NoOfWaves = 0, WavesCount = 0;  // read by nothing
    };
    struct Economy {
        int Level = 0;
        std::vector<Enemy> enemy;
        LevelDesign Leveldesign;
    };
    struct PopUp {
        eng::Ref<eng::GameObject> PopUpObject;
        eng::Ref<eng::UIText> Coin, Cash, XP, Level;
        eng::Ref<eng::UIButton> Home, Replay;
    };

    std::vector<Economy> economymanager;  // entry L − 1 for level L
    PopUp popup;

    // LevelXP + KillXP of level L (0 for a level the table does not hold).
    int TotalXpforLevel(int L) const;
    int GoldforThisLevel(int L) const;
    int ScoreforThisLevel(int L) const;
    // Full cash the first time (recording "Replay_" L), a quarter afterwards.
    int CashforThisLevel(int L);
    // 2 × L.
    int GetCurrentXPLevel(int L) const;
    // Sum over level L's enemies of XP × CountPerLevel.
    int KillXP(int L) const;
    // Shows the pop-up with the level's rewards; its buttons gain one more hide action.
    void OnGameOver(int L);
    void HidePopUp();
    // Pays (marks) the level's cash.
    void OnButtonKill(int L);

  private:
    const Economy* level(int L) const;
};

}  // namespace dm
