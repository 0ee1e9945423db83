#pragma once
// An enemy that keeps pointing at a civilian.
#include "platform/scene/World.h"

namespace dm {

class EnemyPointingCivil : public eng::Behaviour {
  public:
    eng::Ref<eng::GameObject> civil;  // the civilian

    // Looks at the civilian.
    void Start() override;
    // Looks at the civilian.
    void Update() override;
};

}  // namespace dm
