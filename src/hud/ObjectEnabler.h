#pragma once
// A trigger zone that reveals objects the first time the player reaches it.
#include <vector>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class ObjectEnabler : public eng::Behaviour {
  public:
    bool isCrossed = false;                            // the zone has fired
    std::vector<eng::Ref<eng::GameObject>> objToShow;  // shown when the player arrives

    // Shows objToShow on the player's first contact.
    void OnTriggerEnter(eng::Collider* other) override;
};

}  // namespace dm
