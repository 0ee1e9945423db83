#pragma once
// Makes scene objects solid for the physics and the walkers (kept apart from the mesh code,
// whose headers cannot meet the physics ones in one file).
#include <glm/glm.hpp>

#include "platform/scene/World.h"

namespace dm {

// Adds a static box collider of size around centre (object space) and, when navObstacle,
// an obstacle of the same box for the navigation mesh.
void addSolidBox(eng::GameObject* go, glm::vec3 size, glm::vec3 centre, bool navObstacle);
// Adds a static sphere collider of radius (object space) around the object's origin.
void addSolidSphere(eng::GameObject* go, float radius);
// Switches an object's box collider on or off, when it has one.
void setBoxColliderEnabled(eng::GameObject* go, bool on);

}  // namespace dm
