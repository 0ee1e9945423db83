#pragma once
// Marks a special helicopter in the older registry.
#include "platform/scene/World.h"

namespace dm {

class VIPHeli : public eng::Behaviour {
  public:
    // Registers in the older registry.
    void Start() override;
};

}  // namespace dm
