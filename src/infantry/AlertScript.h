#pragma once
// A sentinel: when destroyed, every enemy is alerted.
#include "platform/scene/World.h"

namespace dm {

class AlertScript : public eng::Behaviour {
  public:
    // Sets the battle controller's canAlert.
    void OnDestroy() override;
};

}  // namespace dm
