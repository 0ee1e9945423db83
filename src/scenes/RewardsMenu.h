#pragma once
// The menu's reward panels: the daily wheel, the free-cash screen (a template the main menu
// makes a copy of), the login calendar with its coin effect, and the timers behind them.
#include <string>
#include <vector>

#include "platform/scene/GameObject.h"

namespace dm {

class MainMenuUIController;

// Builds the panels into the menu's screen area and wires the main menu's buttons to them.
void buildRewardPanels(eng::GameObject* area, MainMenuUIController* menu);
// The faults of the reward layouts.
std::vector<std::string> checkRewardLayouts();

}  // namespace dm
