/*
 * Writes the coin balance and the screen title into the bar's two text widgets, skipping whichever
 * widget or store is absent.
 */
#include "frontend/TopBarUiController.h"

#include "core/GameController.h"
#include "store/StoreManager.h"

namespace dm {

void TopBarUiController::UpdateTopBarUi() {
    StoreManager* store = GameController::Instance()->storeManager.get();
    if (store && coinsText) coinsText->text = std::to_string(store->GetTotalCoinsCount());
}

void TopBarUiController::ScreenName(const std::string& name) {
    if (screenInfo) screenInfo->text = name;
}

}  // namespace dm
