#pragma once
// The rating panel: opens the game's own store page once and is not offered again.
#include "platform/scene/Behaviour.h"

namespace dm {

class RateUsUiController : public eng::Behaviour {
  public:
    // Opens the store page, stores "HasRate" and hides the panel.
    void RatePress();
    void ClosePress();
};

}  // namespace dm
