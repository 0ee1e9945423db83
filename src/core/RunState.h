#pragma once
// What one run of the game owns beyond its world: the flags of the managers that exist once
// per run, the player's recent-fire flag, the last battle's record and the level file in use.
// A session holds a RunScope, so each session starts blank and leaves nothing behind.
#include <string>

#include "battle/BattleRecord.h"
#include "platform/scene/Ref.h"

namespace dm {

class RunHandler;

struct RunState {
    bool dontDestroyCreated = false;      // DontDestroy::objCreated1
    bool scoreManagerCreated = false;     // ScoreManager::isCreated
    bool soundControllerCreated = false;  // SoundController::isCreated
    bool storeManagerCreated = false;     // StoreManager::isCreated
    bool playerFired = false;             // RunHandler::IsFired
    eng::Ref<RunHandler> runHandler;      // the battle's RunHandler (RunHandler::current)
    BattleRecord battle;                  // the last battle of the run
    std::string levelFile;                // a level file in place of the game's own

    // The state of the run under way. Outside every run: a blank one, cleared again whenever
    // a run begins or ends.
    static RunState& current();
};

// Makes a blank run state current for its lifetime; the previous one is current again after.
class RunScope {
  public:
    RunScope();
    ~RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

    RunState& state() { return state_; }

  private:
    RunState state_;
    RunState* previous_ = nullptr;
};

}  // namespace dm
