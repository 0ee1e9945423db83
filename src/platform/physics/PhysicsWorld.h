#pragma once
// The physics service of a World: one Bullet dynamics world that steps with the World's fixed
// steps and delivers contact and trigger call-backs.
//
// Call-backs go to every behaviour, enabled or not, on both objects of a touching pair (and on
// the rigid body's object when the collider sits on a child), never to an inactive or
// destroyed object. Enter comes on the first step a pair touches, Stay on each step after,
// Exit on the first step apart or at once when either collider is disabled, deactivated or
// destroyed. Solid contacts need a non-kinematic body on one side; trigger overlaps need a
// body (kinematic or not) or a character controller on one side.
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/World.h"

namespace eng {

namespace detail {
class PhysicsImpl;
}

// Moves its objects once each fixed step, after every FixedUpdate and just before the
// simulation steps (the projectile kit flies all its projectiles there in one pass).
class PhysicsStepper {
  public:
    virtual ~PhysicsStepper() = default;
    virtual void beforeStep(float dt) = 0;
};

class PhysicsWorld : public EngineModule {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    // The current World's physics (installed with the standard modules).
    static PhysicsWorld& get();
    // The current World's physics, or nullptr when it has none yet.
    static PhysicsWorld* find();

    // Runs the steppers, pushes moved transforms in, steps the simulation, pulls bodies back,
    // sends call-backs.
    void fixedStep(float dt) override;
    // Forgets the contacts of the scene that goes away (no exit call-backs for them).
    void sceneUnloading() override;

    // World gravity in metres per second squared (default 0, -9.81, 0).
    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);
    // Pushes every moved transform into the simulation now (queries see the new poses).
    void syncTransforms();
    // When true every query pushes moved transforms first (default false: queries see the
    // poses of the last fixed step, plus objects added or changed since).
    bool autoSyncTransforms() const;
    void setAutoSyncTransforms(bool on);
    // Fixed steps simulated so far.
    long stepCount() const;
    // Objects in the simulation (static colliders, triggers, bodies, controllers).
    size_t simulatedObjectCount() const;
    // Collider pairs touching after the last step.
    size_t touchingPairCount() const;

    // Adds a stepper, run before each step in the order added, owned by this world.
    PhysicsStepper& addStepper(std::unique_ptr<PhysicsStepper> s);
    // The first stepper of type T, or nullptr.
    template <class T>
    T* stepper() const {
        for (const auto& s : steppers_)
            if (T* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // The engine side of the service (physics sources only).
    detail::PhysicsImpl& impl() { return *impl_; }

  private:
    std::unique_ptr<detail::PhysicsImpl> impl_;
    // Declared after impl_, so they are destroyed before it.
    std::vector<std::unique_ptr<PhysicsStepper>> steppers_;
};

}  // namespace eng
