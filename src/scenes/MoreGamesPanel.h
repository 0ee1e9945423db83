#pragma once
// The main menu's more-games panel: built hidden over the menu's screens from its layout, its
// catalogue address and caps from the game's configuration.
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"

namespace dm {

class MainMenuUIController;

// Builds the panel under parent and hands it to the menu (its MoreGames); nullptr when the
// layout is refused (logged).
eng::GameObject* buildMoreGamesPanel(eng::GameObject* parent, MainMenuUIController* menu);
// The panel's layout files, for the layout check.
std::vector<std::string> moreGamesLayouts();

}  // namespace dm
