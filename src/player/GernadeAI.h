#pragma once
// A grenade: thrown, bursts after its fuse and hurts every enemy nearby.
#include <string>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class GernadeAI : public eng::Behaviour {
    ENG_METHODS(GernadeAI, eng::Behaviour) { t.add("Damage", &GernadeAI::Damage); }

    float lifeTime = 3.f;           // fuse
    float range = 5.f;              // blast radius
    std::string effect;             // explosion effect template
    float force = 40.f;             // upper bound of the throw impulse
    bool destroyed = false;         // not used
    eng::Ref<eng::Rigidbody> body;  // the grenade's rigid body

    // Arms the fuse and throws.
    void Start() override;
    // The explosion.
    void Damage();
};

}  // namespace dm
