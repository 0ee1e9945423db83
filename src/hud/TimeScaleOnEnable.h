#pragma once
// Stops time while its object is shown: every physics step sets the time scale to 0.
#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class TimeScaleOnEnable : public eng::Behaviour {
  public:
    // Time scale 0.
    void FixedUpdate() override;
};

}  // namespace dm
