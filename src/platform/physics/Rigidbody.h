#pragma once
// A body moved by the physics simulation (or, when kinematic, by the game) that carries the
// colliders on its object and below it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/scene/Behaviour.h"

namespace eng {

namespace detail {
class PhysicsImpl;
struct PhysObj;
}  // namespace detail

// How AddForce and AddTorque read their argument.
enum class ForceMode {
    Force,           // newtons over the next fixed step (mass counts)
    Impulse,         // an instant push in newton-seconds (mass counts)
    VelocityChange,  // an instant change of velocity (mass ignored)
    Acceleration,    // metres per second squared over the next fixed step (mass ignored)
};

// How hard the simulation works to keep fast bodies from passing through thin ones.
enum class CollisionDetectionMode {
    Discrete,    // contacts only at the step positions
    Continuous,  // swept tests when a step moves the body further than about half its size
};

class Rigidbody : public Behaviour {
  public:
    ~Rigidbody() override;

    // Mass in kilograms (default 1).
    float mass() const { return mass_; }
    void setMass(float m);
    // Whether world gravity pulls the body (default true).
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool g);
    // A kinematic body is moved by the game only; it pushes dynamic bodies and stays put.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool k);
    // Linear velocity in metres per second.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    // Angular velocity in radians per second.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& w);
    // Linear drag (0 none; larger values slow the body faster).
    float drag() const { return drag_; }
    void setDrag(float d);
    // Angular drag (default 0.05).
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    // When false the body and its colliders touch nothing (queries still see them).
    bool detectCollisions() const { return detectCollisions_; }
    void setDetectCollisions(bool d);
    // Continuous (the default) or discrete contact detection.
    CollisionDetectionMode collisionDetectionMode() const { return ccdMode_; }
    void setCollisionDetectionMode(CollisionDetectionMode m);
    // When true the simulation never turns the body.
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool f);

    // World position and rotation of the body's object as the simulation sees it.
    glm::vec3 position() const;
    glm::quat rotation() const;
    // World position of the centre of mass.
    glm::vec3 worldCenterOfMass() const;

    // Pushes the body through its centre of mass.
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // Pushes the body at a world point (which also turns it).
    void AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                            ForceMode mode = ForceMode::Force);
    // Turns the body about a world axis (the vector's length is the amount).
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from an explosion: the push falls off linearly to nothing at radius
    // (radius 0: no fall-off) and the centre is taken upwardsModifier metres lower, so bodies
    // are lifted as well.
    void AddExplosionForce(float force, const glm::vec3& position, float radius,
                           float upwardsModifier = 0.f, ForceMode mode = ForceMode::Force);
    // Moves the body to a position at the next fixed step (kinematic bodies sweep there and
    // push what they meet).
    void MovePosition(const glm::vec3& p);
    // Turns the body to a rotation at the next fixed step.
    void MoveRotation(const glm::quat& q);
    // Puts the body to sleep until something touches it.
    void Sleep();
    // Wakes the body.
    void WakeUp();
    // True while the body sleeps.
    bool IsSleeping() const;

    // Joins the physics world.
    void OnEnable() final;
    // Leaves the physics world; its colliders become static.
    void OnDisable() final;

    // --- the physics world's side ---
    // The physics world simulating the body and its object there, or nullptr while it is
    // outside the simulation. The physics world sets and clears the link.
    detail::PhysicsImpl* physics() const { return phys_; }
    detail::PhysObj* physicsObject() const { return obj_; }
    void setPhysicsLink(detail::PhysicsImpl* world, detail::PhysObj* obj) {
        phys_ = world;
        obj_ = obj;
    }
    // Velocities kept while the body is outside the simulation (set when it leaves, read
    // when it is built again).
    glm::vec3 keptVelocity() const { return velocity_; }
    glm::vec3 keptAngularVelocity() const { return angularVelocity_; }
    void keepVelocities(const glm::vec3& linear, const glm::vec3& angular) {
        velocity_ = linear;
        angularVelocity_ = angular;
    }
    // The MovePosition and MoveRotation waiting for the next step, handed over once.
    struct PendingMove {
        bool hasPosition = false;
        bool hasRotation = false;
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    };
    bool hasPendingMove() const { return hasMovePosition_ || hasMoveRotation_; }
    PendingMove takePendingMove() {
        PendingMove m{hasMovePosition_, hasMoveRotation_, movePosition_, moveRotation_};
        hasMovePosition_ = hasMoveRotation_ = false;
        return m;
    }

  private:
    float mass_ = 1.f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool detectCollisions_ = true;
    bool freezeRotation_ = false;
    CollisionDetectionMode ccdMode_ = CollisionDetectionMode::Continuous;
    glm::vec3 velocity_{0.f};  // kept while the body is outside the simulation
    glm::vec3 angularVelocity_{0.f};
    bool hasMovePosition_ = false;
    bool hasMoveRotation_ = false;
    glm::vec3 movePosition_{0.f};
    glm::quat moveRotation_{1.f, 0.f, 0.f, 0.f};
    detail::PhysicsImpl* phys_ = nullptr;
    detail::PhysObj* obj_ = nullptr;
};

}  // namespace eng
