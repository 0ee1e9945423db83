#pragma once
// What a contact call-back hands to the behaviours of one side: the other side of the contact.
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// One point of a contact.
struct ContactPoint {
    // Where the two shapes touch, in world space.
    glm::vec3 point{0.f};
    // Surface normal at the point, pointing from the other object towards this one.
    glm::vec3 normal{0.f};
};

// The other side of a contact, valid only during the call-back.
struct Collision {
    // The other object (its rigid body's object when it has one).
    GameObject* gameObject = nullptr;
    // The other object's collider that was touched.
    Collider* collider = nullptr;
    // The other collider's rigid body, or nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;
    // Transform of gameObject.
    Transform* transform = nullptr;
    // Velocity of the other side relative to this one just before the contact.
    glm::vec3 relativeVelocity{0.f};
    // The contact points (empty on exit).
    std::vector<ContactPoint> contacts;
};

}  // namespace eng
