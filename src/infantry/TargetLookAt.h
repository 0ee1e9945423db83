#pragma once
// Keeps an object (the player's arrow) pointing at a target.
#include "platform/scene/World.h"

namespace dm {

class TargetLookAt : public eng::Behaviour {
  public:
    eng::Ref<eng::Transform> lookAtObj;  // the target

    // Looks at the target.
    void Update() override;
};

}  // namespace dm
