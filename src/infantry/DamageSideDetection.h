#pragma once
// A trigger zone named "center", "left" or "right" that reports approaching enemies.
#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class DamageSideDetection : public eng::Behaviour {
  public:
    // Reports an enemy whose first child is tagged "SideCheck", once.
    void OnTriggerEnter(eng::Collider* other) override;
};

}  // namespace dm
