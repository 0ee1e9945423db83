#pragma once
#include <string>
#include <vector>

namespace dm {
// The menu scene: a 3D backdrop and every numbered front-end screen, each a layout file.
void buildMainMenu();
// The faults of the menu's layout files (empty when every one can be used).
std::vector<std::string> checkMenuLayouts();
}  // namespace dm
