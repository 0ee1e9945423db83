#pragma once
// The bar across the top of every menu screen: the coin balance and the screen's title.
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"
#include "platform/ui/UIText.h"

namespace dm {

class TopBarUiController : public eng::Behaviour {
  public:
    eng::Ref<eng::UIText> coinsText;
    eng::Ref<eng::UIText> screenInfo;

    void Start() override { UpdateTopBarUi(); }
    // The inventory's balance in decimal; without an inventory the text stays as it was.
    void UpdateTopBarUi();
    // The current screen's title ("Main Menu", "Mission", "Levels", "Store").
    void ScreenName(const std::string& name);
};

}  // namespace dm
