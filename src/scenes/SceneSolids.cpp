/*
 * Adds box and sphere colliders to scene objects, with a matching navigation obstacle for boxes on
 * request.
 */
#include "scenes/SceneSolids.h"

#include "platform/navigation/NavMeshSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"

namespace dm {

void addSolidBox(eng::GameObject* go, glm::vec3 size, glm::vec3 centre, bool navObstacle) {
    auto* box = go->AddComponent<eng::BoxCollider>();
    box->setSize(size);
    box->setCenter(centre);
    if (navObstacle) {
        // Takes the collider's size and centre, so walkers avoid the same space that physics
        // blocks.
        auto* nav = go->AddComponent<eng::NavMeshSource>(eng::NavMeshSource::Kind::Obstacle, size);
        nav->center = centre;
    }
}

void addSolidSphere(eng::GameObject* go, float radius) {
    go->AddComponent<eng::SphereCollider>()->setRadius(radius);
}

void setBoxColliderEnabled(eng::GameObject* go, bool on) {
    // A null object or one without a box is ignored. Only the collider changes; a navigation
    // obstacle from addSolidBox stays as it was.
    if (auto* box = go ? go->GetComponent<eng::BoxCollider>() : nullptr) box->setEnabled(on);
}

}  // namespace dm
