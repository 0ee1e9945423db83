#pragma once
// A companion on the battle controller's object that keeps a reference to it.
#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class GameSceneController;

class ShowGameStatus : public eng::Behaviour {
  public:
    eng::Ref<GameSceneController> gameSceneController;  // the controller on this object

    // Takes the battle controller of this object.
    void Start() override;
};

}  // namespace dm
