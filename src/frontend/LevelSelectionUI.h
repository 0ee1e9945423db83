#pragma once
// The level selection screen (menu screen 2): the levels of the chosen mission with lock
// covers, a highlight on the selected one and a panel describing it (reward and targets from
// the level file); Start leads on to the weapon screen. After a battle the screen shows the
// level-complete or level-failed panel once.
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UIText.h"

namespace dm {

class UIScreensHandler;
struct LevelFile;

// What the reward panel shows for one level.
struct LevelPanelFacts {
    int reward = 0, humvees = 0, helicopters = 0, soldiers = 0;
};
// The panel lines of every level of a mission (1-based) of a level file; empty for a mission
// the file does not have. The reward is what the kill targets pay at the level's points.
std::vector<LevelPanelFacts> levelPanelFacts(const LevelFile& file, int mission);

class LevelSelectionUI : public eng::Behaviour {
  public:
    int unlockedLevels = 1;
    std::vector<eng::Ref<eng::GameObject>> stagesArray;  // entry i covers level i + 1
    eng::Ref<eng::UIText> coins;
    int currentCoins = 0;
    eng::Ref<eng::GameObject> RewardPanel;
    eng::Ref<eng::UIText> RewardText, ShipsText, HeliText, enemyText;
    std::vector<int> LevelsReward, ShipsInLevel, HeliInLevel, enemiesInLevel;
    eng::Ref<eng::GameObject> LevelUp, LevelFail;
    eng::Ref<UIScreensHandler> screens;
    std::string levelFile;  // the level file the panel lines come from ("" the game's own)
    eng::Ref<eng::UIText> missionTitle;  // "Mission N: name" of the selected mission

    void Start() override;
    void OnEnable() override;
    // Makes the first selection once an end-of-battle panel has been closed.
    void Update() override;

    void LevelClicked(int lvlNumb);
    void startClicked();
    void BackClicked();
    void OpenLevelCompletepanel();

    // The mission the locks and lines were last worked out for (0 before the first frame).
    int preparedMission() const { return preparedFor_; }

  private:
    // Locks, panel lines and the first selection for the selected mission.
    void prepare();
    int preparedFor_ = 0;
    bool selectPending_ = false;
    bool panelUp() const;
};

}  // namespace dm
