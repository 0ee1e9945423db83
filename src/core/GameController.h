#pragma once
// The persistent game state: the chosen mission and level, the furthest unlocked stage, the
// flags that tell the menu how the last battle ended, and the shared managers.
#include <optional>
#include <string>
#include <utility>

#include "core/Singleton.h"

namespace dm {

class GameSceneController;
class AirStrikeController;
class AllGameControllers;
class SoundController;
class ScoreManager;
class StoreManager;
class Soundhandler;

class GameController : public Singleton<GameController> {
public:
    eng::Ref<GameSceneController> gameSceneController;
    bool isCarCollected = false;
    bool GunCollected = false;
    int SelectedMission = 1;
    int SelectedLevel = 1;
    int totalLevels = 15;
    int videoWatchedTimes = 0;
    bool canTakeffect = false;
    eng::Ref<AirStrikeController> airStrikeController;
    eng::Ref<AllGameControllers> refAllController;
    eng::Ref<SoundController> soundController;
    eng::Ref<ScoreManager> scoreManager;
    eng::Ref<StoreManager> storeManager;
    bool canTouch = false;
    int touchIndex = -1;
    bool IsLevelUp = false;
    bool IsLevelFail = false;
    bool IsLevelSelection = false;
    eng::Ref<Soundhandler> soundHandler;

    // Cached furthest unlocked mission and level (read and written without the store).
    int unlockedMissions() const { return unlockedMissions_; }
    void setUnlockedMissions(int v) { unlockedMissions_ = v; }
    int unlockedLevels() const { return unlockedLevels_; }
    void setUnlockedLevels(int v) { unlockedLevels_ = v; }

    // Loads the stored progress on the first frame ("1_1" is written at first start).
    void Start() override;
    // Re-reads the stored progress and returns its mission part.
    int getUnlockedMissions();
    // Re-reads the stored progress and returns its level part.
    int getUnlockedLevels();
    // Advances the progress after a won level: 0 nothing, 1 next level, 2 next mission.
    int UnlockNextStage();

    // Splits a progress text "M_L" into two 16-bit numbers; nullopt when it does not.
    static std::optional<std::pair<int, int>> parseProgress(const std::string& text);

private:
    // The stored progress as numbers; a text that does not split reads as 1_1.
    static std::pair<int, int> storedProgress();
    int unlockedMissions_ = 0;
    int unlockedLevels_ = 0;
};

}  // namespace dm
