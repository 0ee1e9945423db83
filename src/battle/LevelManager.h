#pragma once
// Win and loss statistics of each level, kept in the stored settings.
#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class LevelManager : public eng::Behaviour {
  public:
    // The scene's one instance (found by type on first use); nullptr when the scene has none.
    static LevelManager* Instance();

    // One more win of level CurrentLevel.
    void PostAWin(int CurrentLevel);
    // One more loss of level CurrentLevel.
    void PostAFail(int CurrentLevel);
    // Wins divided by losses in whole numbers (stored); 1 while the level was never lost.
    int GetWinFailRatio(int CurrentLevel);
};

}  // namespace dm
