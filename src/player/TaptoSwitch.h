#pragma once
// Tap-to-start overlay.
#include "platform/scene/World.h"

namespace dm {

class TaptoSwitch : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> joystic;  // movement stick, hidden

    // Hides the stick and stops time.
    void Start() override;
    // Starts the battle.
    void tapToStart();
};

}  // namespace dm
