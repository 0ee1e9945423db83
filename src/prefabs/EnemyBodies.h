#pragma once
// The physical side of the enemy templates: colliders and bodies. Kept apart from the model
// building, whose mesh headers do not mix with the physics headers in one file.
#include <glm/glm.hpp>

#include "platform/scene/World.h"

namespace dm::bodies {

// A box collider of a size around a centre (local).
void box(eng::GameObject& go, const glm::vec3& size, const glm::vec3& centre);
// A kinematic body without gravity that the game moves (path, agent) until a death drops it.
void carried(eng::GameObject& go, float mass);
// A free body of a mass (a wreck).
void loose(eng::GameObject& go, float mass);
// A small sphere on a kinematic body, swept each step so thin targets are not missed.
void projectile(eng::GameObject& go, float radius);

}  // namespace dm::bodies
