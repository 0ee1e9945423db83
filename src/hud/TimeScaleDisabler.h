#pragma once
// Hides the movement stick while time is stopped.
#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class TimeScaleDisabler : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> JoyStick;  // the movement stick

    // The stick is shown exactly when time runs.
    void Update() override;
};

}  // namespace dm
