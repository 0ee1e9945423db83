#pragma once
// Turns an enemy health bar to the object tagged "BarToLook".
#include "platform/scene/World.h"

namespace dm {

class LookAtPlayer : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> Go;  // what it looks at

    // Finds the object tagged "BarToLook".
    void Start() override;
    // Looks at it.
    void LateUpdate() override;
};

}  // namespace dm
