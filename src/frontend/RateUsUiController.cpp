/*
 * Hides the rating panel on either press; rating first opens the game's store page and stores 0
 * under HasRate.
 */
#include "frontend/RateUsUiController.h"

#include "core/GameConfig.h"
#include "core/PrefKeys.h"
#include "platform/os/Address.h"
#include "platform/prefs/Prefs.h"
#include "platform/scene/GameObject.h"

namespace dm {

void RateUsUiController::RatePress() {
    eng::Address::open(GameConfig::get().ownStorePage());
    eng::Prefs::SetInt(keys::HasRate, 0);
    gameObject()->SetActive(false);
}

void RateUsUiController::ClosePress() {
    gameObject()->SetActive(false);
}

}  // namespace dm
