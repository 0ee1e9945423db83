#pragma once
// A test bullet that moves to a point or straight on, and lives 2 s.
#include <glm/glm.hpp>

#include "platform/scene/World.h"

namespace dm {

class TestBulletMover : public eng::Behaviour {
  public:
    float startTime = 0.f;             // real time of creation
    float speed = 0.8f;                // units per second
    eng::Ref<eng::GameObject> Effect;  // not read
    glm::vec3 finalPos{0.f};           // where it flies; zero: straight on

    // Ignores the player's collider and notes the time.
    void Awake() override;
    // Moves, then goes away after 2 s.
    void Update() override;
};

}  // namespace dm
