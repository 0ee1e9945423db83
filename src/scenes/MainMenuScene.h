#pragma once

namespace dm {
// The menu scene: a 3D backdrop, the title and the menu's controls.
void buildMainMenu();
}  // namespace dm
