/*
 * Holds a body's settings and forwards changes to the physics world while phys_ and obj_ link it
 * there. Setters store the value first and then notify that world, so a value set outside the
 * simulation is still kept in its field. Reads of motion and pose use the Bullet body once
 * obj_->co exists, and otherwise fall back on the kept velocities or the object's Transform.
 * Forces, torques, Sleep and WakeUp need a built body and do nothing without one or on a kinematic
 * body. MovePosition and MoveRotation only record a target, which takePendingMove hands over
 * later.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace eng {

using detail::toBt;
using detail::toGlm;

namespace {

// The Bullet body once it is built, after any waiting changes are applied.
btRigidBody* liveBody(detail::PhysicsImpl* phys, detail::PhysObj* obj) {
    // A null result means the body is not linked or still has no collision object after the flush;
    // callers then drop the request instead of queueing it.
    if (!phys || !obj) return nullptr;
    // Flushing first lets a force given right after a change such as setMass act on the updated
    // body.
    phys->flush();
    return obj->co ? obj->body() : nullptr;
}

}  // namespace

Rigidbody::~Rigidbody() {
    // A body that has already left has a null link, so it is not taken out twice.
    if (phys_ && obj_) phys_->bodyDisabled(this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::get().impl().bodyEnabled(this);
}

void Rigidbody::OnDisable() {
    if (phys_) phys_->bodyDisabled(this);
}

void Rigidbody::setMass(float m) {
    if (mass_ == m) return;
    mass_ = m;
    // Mass, kinematic state, collision detection and its mode report through bodyChanged; gravity,
    // drag and frozen rotation use bodySettingsChanged.
    if (phys_) phys_->bodyChanged(this);
}

void Rigidbody::setUseGravity(bool g) {
    if (useGravity_ == g) return;
    useGravity_ = g;
    if (phys_) phys_->bodySettingsChanged(this);
}

void Rigidbody::setIsKinematic(bool k) {
    if (isKinematic_ == k) return;
    isKinematic_ = k;
    if (phys_) phys_->bodyChanged(this);
}

glm::vec3 Rigidbody::velocity() const {
    // The simulation changes the live velocity without updating velocity_, so the field is trusted
    // only while no body is built.
    if (obj_ && obj_->co) return toGlm(obj_->body()->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(const glm::vec3& v) {
    velocity_ = v;
    if (obj_ && obj_->co && !isKinematic_) {
        // Setting a velocity does not wake a Bullet body, hence the activate call after it.
        obj_->body()->setLinearVelocity(toBt(v));
        obj_->body()->activate(true);
    }
}

glm::vec3 Rigidbody::angularVelocity() const {
    if (obj_ && obj_->co) return toGlm(obj_->body()->getAngularVelocity());
    return angularVelocity_;
}

void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    angularVelocity_ = w;
    if (obj_ && obj_->co && !isKinematic_) {
        // A frozen body receives zero, while angularVelocity_ keeps the value asked for.
        obj_->body()->setAngularVelocity(toBt(freezeRotation_ ? glm::vec3(0.f) : w));
        obj_->body()->activate(true);
    }
}

void Rigidbody::setDrag(float d) {
    // Negative drag is raised to 0, so -1 is stored as 0.
    drag_ = std::max(0.f, d);
    if (phys_) phys_->bodySettingsChanged(this);
}

void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = std::max(0.f, d);
    if (phys_) phys_->bodySettingsChanged(this);
}

void Rigidbody::setDetectCollisions(bool d) {
    if (detectCollisions_ == d) return;
    detectCollisions_ = d;
    if (phys_) phys_->bodyChanged(this);
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode m) {
    if (ccdMode_ == m) return;
    ccdMode_ = m;
    if (phys_) phys_->bodyChanged(this);
}

void Rigidbody::setFreezeRotation(bool f) {
    freezeRotation_ = f;
    if (phys_) phys_->bodySettingsChanged(this);
}

glm::vec3 Rigidbody::position() const {
    // The body's transform is the object's pose times offset, so the inverse offset leads back to
    // the object's origin. rotation() leaves the offset out and so relies on it holding no
    // rotation.
    if (obj_ && obj_->co)
        return toGlm((obj_->body()->getWorldTransform() * obj_->offset.inverse()).getOrigin());
    return transform()->position();
}

glm::quat Rigidbody::rotation() const {
    if (obj_ && obj_->co) return toGlm(obj_->body()->getWorldTransform().getRotation());
    return transform()->rotation();
}

glm::vec3 Rigidbody::worldCenterOfMass() const {
    if (obj_ && obj_->co) return toGlm(obj_->body()->getWorldTransform().getOrigin());
    return transform()->position();
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
    btRigidBody* b = liveBody(phys_, obj_);
    if (!b || isKinematic_) return;
    btVector3 f = toBt(force);
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides a force by the mass, so multiplying first cancels it: 3 m/s² on a
            // mass of 2 becomes a force of 6 and still accelerates by 3.
            b->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->setLinearVelocity(b->getLinearVelocity() + f);
            break;
    }
    b->activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& position,
                                   ForceMode mode) {
    btRigidBody* b = liveBody(phys_, obj_);
    if (!b || isKinematic_) return;
    btVector3 f = toBt(force);
    // Bullet expects the lever arm from the centre of mass, in world axes, not a world point.
    btVector3 rel = toBt(position) - b->getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(f * mass_, rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(f * mass_, rel);
            break;
    }
    b->activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    btRigidBody* b = liveBody(phys_, obj_);
    if (!b || isKinematic_) return;
    btVector3 t = toBt(torque);
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:
            // Over one step, without regard to the inertia.
            b->setAngularVelocity(b->getAngularVelocity() +
                                  t * b->getAngularFactor() * Time::fixedDeltaTime());
            break;
        case ForceMode::VelocityChange:
            // Writing the velocity directly bypasses the angular factor, so it is applied here to
            // keep locked axes still.
            b->setAngularVelocity(b->getAngularVelocity() + t * b->getAngularFactor());
            break;
    }
    b->activate(true);
}

void Rigidbody::AddExplosionForce(float force, const glm::vec3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    btRigidBody* b = liveBody(phys_, obj_);
    if (!b || isKinematic_) return;
    // Distance to the nearest point of the body's box, so big bodies feel a near blast.
    btVector3 mn, mx;
    b->getAabb(mn, mx);
    // A blast inside the box clamps to itself, giving distance 0 and the full push.
    glm::vec3 nearest = glm::clamp(position, toGlm(mn), toGlm(mx));
    float dist = glm::length(nearest - position);
    float scale = 1.f;
    if (radius > 0.f) {
        // Returns before anything is applied, so a body out of range is not woken.
        if (dist > radius) return;
        // With radius 10 and distance 4 the scale is 0.6; at distance 10 it is 0.
        scale = 1.f - dist / radius;
    }
    glm::vec3 com = toGlm(b->getWorldTransform().getOrigin());
    // Lowering the centre changes only the direction of the push; the fall-off above still uses
    // the real position.
    glm::vec3 centre = position - glm::vec3(0.f, upwardsModifier, 0.f);
    glm::vec3 dir = com - centre;
    float len = glm::length(dir);
    // A centre that coincides with the centre of mass gives no direction, so the push goes
    // straight up instead of dividing by zero.
    dir = len > 1e-6f ? dir / len : glm::vec3(0.f, 1.f, 0.f);
    AddForceAtPosition(dir * (force * scale), nearest, mode);
}

void Rigidbody::MovePosition(const glm::vec3& p) {
    // The last call before the step wins, as there is one slot for the position and one for the
    // rotation.
    hasMovePosition_ = true;
    movePosition_ = p;
}

void Rigidbody::MoveRotation(const glm::quat& q) {
    hasMoveRotation_ = true;
    moveRotation_ = glm::normalize(q);
}

void Rigidbody::Sleep() {
    btRigidBody* b = liveBody(phys_, obj_);
    if (!b || isKinematic_) return;
    // Velocities are cleared first so that the body does not resume its old motion when it wakes.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    btRigidBody* b = liveBody(phys_, obj_);
    if (b && !isKinematic_) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // Unlike WakeUp, this does not flush waiting changes; an unbuilt or kinematic body counts as
    // awake.
    if (!obj_ || !obj_->co || isKinematic_) return false;
    return !obj_->body()->isActive();
}

}  // namespace eng
