#pragma once
// The coin store's screens (data/ui/store.json) as the battle, the menu's store screen and the
// "Store" scene all show them: one StoreUIController on the panel with its screens, labels and
// buttons bound.
#include <string>

#include "platform/ui/UiLayout.h"

namespace dm {

class StoreUIController;

inline const std::string kStoreLayout = "ui/store.json";
inline const std::string kMenuStoreLayout = "ui/menu_store.json";

// Puts the store's controller on the element at panel of l (an included store.json) and binds
// it; nullptr when the layout has no such element (the layout's faults say why).
StoreUIController* bindStoreScreens(eng::UiLayout& l, const std::string& panel);

// The "Store" scene: the store's screens on a canvas of their own; closing them goes back to
// the main menu.
void buildStoreScene();

}  // namespace dm
