#pragma once
// Scene trigger that switches to the machine and alerts every enemy.
#include "platform/audio/AudioSource.h"

namespace dm {

class SwitchtoMachine : public eng::Behaviour {
  public:
    eng::ClipPtr run;  // played on the main camera's source

    // Plays run, toggles the switch and alerts every enemy.
    void switch_toTank();
};

}  // namespace dm
