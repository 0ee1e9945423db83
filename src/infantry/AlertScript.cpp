/*
 * Sets a flag that battleAllowsAttacks requires, so destroying this object can release enemy
 * attacks.
 */
#include "infantry/AlertScript.h"

#include "battle/GameSceneController.h"
#include "infantry/BattleRefs.h"

namespace dm {

void AlertScript::OnDestroy() {
    if (GameSceneController* c = findBattleController()) c->canAlert = true;
}

}  // namespace dm
