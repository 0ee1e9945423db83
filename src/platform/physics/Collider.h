#pragma once
// Base of every collider: a shape in the object's space that takes part in contacts, triggers
// and queries. Colliders without a rigid body above them are static; the ones below a rigid
// body move with it as parts of its shape.
#include <memory>

#include <glm/glm.hpp>

#include "platform/physics/Bounds.h"
#include "platform/scene/Behaviour.h"

namespace eng {

class Rigidbody;
struct TriangleSoup;
namespace detail {
class PhysicsImpl;
struct ColliderRec;
}  // namespace detail

// A collider's shape in the object's own units, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    glm::vec3 size{1.f};                            // box: full size
    float radius = 0.5f;                            // sphere and capsule
    float height = 2.f;                             // capsule: total height including both caps
    int direction = 1;                              // capsule axis: 0 X, 1 Y, 2 Z
    std::shared_ptr<const TriangleSoup> triangles;  // mesh: its faces (static colliders only)
};

class Collider : public Behaviour {
  public:
    ~Collider() override;

    // True for a trigger: it reports overlaps and never collides physically.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    // Centre of the shape in the object's local space.
    const glm::vec3& center() const { return center_; }
    void setCenter(const glm::vec3& c);
    // The rigid body this collider moves with (on this object or an ancestor), or nullptr.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape.
    Bounds bounds() const;
    // The shape in local units.
    virtual ColliderShape shape() const = 0;

    // Joins the physics world.
    void OnEnable() final;
    // Leaves the physics world; touching partners get their exit call-backs.
    void OnDisable() final;

    // The physics world this collider is registered with and its record there, or nullptr
    // while it is not registered. The physics world sets and clears the link.
    detail::PhysicsImpl* physics() const { return phys_; }
    detail::ColliderRec* record() const { return rec_; }
    void setPhysicsLink(detail::PhysicsImpl* world, detail::ColliderRec* rec) {
        phys_ = world;
        rec_ = rec;
    }

  protected:
    // Tells the physics world that the shape changed (subclasses call it from their setters).
    void shapeChanged();

  private:
    bool isTrigger_ = false;
    glm::vec3 center_{0.f};
    detail::PhysicsImpl* phys_ = nullptr;
    detail::ColliderRec* rec_ = nullptr;
};

}  // namespace eng
