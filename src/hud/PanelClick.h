#pragma once
// A panel that closes itself when tapped.
#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class PanelClick : public eng::Behaviour {
  public:
    // Hides this object.
    void GetClick();
};

}  // namespace dm
