#pragma once
// Rides on an explosion effect: when it goes off within reach of one of the battle's bases,
// the battle camera shakes, harder the nearer the blast.
#include "platform/scene/World.h"

namespace dm {

class BlastShake : public eng::Behaviour {
  public:
    float reach = 30.f;     // metres from a base within which a blast shakes the camera
    float strength = 0.6f;  // shake amplitude of a blast right at a base
    float duration = 0.5f;  // seconds the shake lasts

    // The amplitude a blast at this point gives the camera (0 when no base is within reach).
    float amplitudeAt(const glm::vec3& at) const;

    void Start() override;
    // A pooled blast going off again shakes as a new one does.
    void OnReuse() override { Start(); }
};

}  // namespace dm
