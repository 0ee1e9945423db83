#pragma once
// Shakes the camera's object: each Shake adds a decaying, smoothly wandering offset to the
// local position and rotation; shakes stack, and when the last one ends the rest pose is
// put back exactly.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Random.h"
#include "platform/scene/Behaviour.h"

namespace eng {

class CameraShake : public Behaviour {
  public:
    CameraShake();

    // Units of local offset per unit of shake amplitude.
    float positionScale = 1.f;
    // Degrees of local rotation per unit of shake amplitude.
    float rotationDegrees = 3.f;
    // Shakes run on unscaled time (they keep going while the game is paused).
    bool useUnscaledTime = false;

    // Starts a shake: offsets up to amplitude that fade out over duration seconds, wandering
    // about frequency times a second. Adds to any shake already running.
    void Shake(float amplitude, float duration, float frequency = 20.f);
    // Ends every shake and puts the rest pose back at once.
    void StopShaking();
    // True while a shake runs.
    bool isShaking() const { return !shakes_.empty(); }
    // Number of shakes running.
    int shakeCount() const { return int(shakes_.size()); }
    // The current offset added to the rest position (zero when still).
    glm::vec3 positionOffset() const { return offsetPos_; }

    void LateUpdate() override;
    void OnDisable() override;

  private:
    struct Active {
        float amplitude;
        float duration;
        float frequency;
        float age;
        float phase[6];  // noise offsets for x, y, z, pitch, yaw, roll
    };
    static float noise(float x);
    void restore();

    std::vector<Active> shakes_;
    Rng rng_;
    bool applied_ = false;  // an offset is on the transform
    glm::vec3 restPos_{0.f};
    glm::quat restRot_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 appliedPos_{0.f};
    glm::quat appliedRot_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 offsetPos_{0.f};
};

}  // namespace eng
