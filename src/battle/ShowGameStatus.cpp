/*
 * Looks up the battle controller on its own object once, at start.
 */
#include "battle/ShowGameStatus.h"

#include "battle/GameSceneController.h"

namespace dm {

void ShowGameStatus::Start() {
    gameSceneController = GetComponent<GameSceneController>();
}

}  // namespace dm
