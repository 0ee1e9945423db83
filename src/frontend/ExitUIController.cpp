/*
 * Handles the buttons of the exit screen. ExitClicked takes the action's name and either returns
 * to the main menu or opens an address from GameConfig; an unknown name just plays the click.
 * YesPressed quits the application, and NoPressed removes this object after a short delay.
 */
#include "frontend/ExitUIController.h"

#include "core/GameConfig.h"
#include "core/GameController.h"
#include "core/SoundController.h"
#include "frontend/TopBarUiController.h"
#include "frontend/UIScreensHandler.h"
#include "platform/os/Address.h"
#include "platform/os/Application.h"
#include "platform/scene/World.h"
#include "store/StoreManager.h"

namespace dm {
using namespace eng;

void ExitUIController::ExitClicked(const std::string& action) {
    SoundController::Click();
    const GameConfig& cfg = GameConfig::get();
    if (action == "Cancel") {
        if (auto* h = FindObjectOfType<UIScreensHandler>(true)) h->setScreen(screen::MainMenu);
    } else if (action == "MoreGames") {
        Address::open(cfg.developerPage);
    } else if (action == "RateUs") {
        Address::open(cfg.ownStorePage());
    } else if (action == "Game1" || action == "Game2" || action == "Game3") {
        // The fifth character gives the index: "Game2" yields '2' - '1' = 1. The exact names
        // tested above keep it between 0 and 2.
        Address::open(cfg.featuredGames[size_t(action[4] - '1')]);
    }
}

void ExitUIController::YesPressed() {
    Application::Quit(0);
}

void ExitUIController::NoPressed() {
    SoundController::Click();
    Destroy(gameObject(), 0.13f);
}

void ExitUIController::CoderButtonPress() {
    // Presses 1 to 19 just count. The 20th resets the counter, and the bar is refreshed after the
    // coins are added so that it can show the new sum.
    if (++count < 20) return;
    count = 0;
    if (StoreManager* store = GameController::Instance()->storeManager.get()) store->addCoins(5000);
    if (auto* bar = FindObjectOfType<TopBarUiController>(true)) bar->UpdateTopBarUi();
}

}  // namespace dm
