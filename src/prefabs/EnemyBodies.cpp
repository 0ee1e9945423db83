/*
 * Gives enemy templates their colliders and rigid bodies: kinematic ones for objects that the game
 * moves, and simulated ones for wrecks. A projectile is a carried body with a sphere and a sweep
 * added.
 */
#include "prefabs/EnemyBodies.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/SweptProjectile.h"

namespace dm::bodies {

void box(eng::GameObject& go, const glm::vec3& size, const glm::vec3& centre) {
    auto* c = go.AddComponent<eng::BoxCollider>();
    c->setSize(size);
    c->setCenter(centre);
}

void carried(eng::GameObject& go, float mass) {
    auto* rb = go.AddComponent<eng::Rigidbody>();
    rb->setMass(mass);
    rb->setIsKinematic(true);
    rb->setUseGravity(false);
}

void loose(eng::GameObject& go, float mass) {
    // Gravity and the kinematic flag stay at the component's defaults.
    go.AddComponent<eng::Rigidbody>()->setMass(mass);
}

void projectile(eng::GameObject& go, float radius) {
    go.AddComponent<eng::SphereCollider>()->setRadius(radius);
    carried(go, 0.05f);
    go.AddComponent<eng::SweptProjectile>();
}

}  // namespace dm::bodies
