// The physics service's rigid bodies: building them from their parts, their settings, and
// moving simulated objects to their transforms and bodies back to theirs.
#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/PhysicsShapes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace eng::detail {

namespace {

// Game drag (velocity shrinks by 1 / (1 + drag * dt) a step) as Bullet damping.
float dampingFor(float drag) {
    float dt = Time::fixedDeltaTime();
    if (drag <= 0.f || dt <= 0.f) return 0.f;
    return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
}

// Moves a kinematic body as setCenterOfMassTransform does, without working out its inertia
// afresh: a kinematic body has none.
void placeKinematic(btRigidBody* b, const btTransform& w) {
    b->setInterpolationWorldTransform(b->getWorldTransform());
    b->setInterpolationLinearVelocity(b->getLinearVelocity());
    b->setInterpolationAngularVelocity(b->getAngularVelocity());
    b->setWorldTransform(w);
}

}  // namespace

// ------------------------------------------------------------------------ bodies

void PhysicsImpl::bodyEnabled(Rigidbody* rb) {
    if (rb->physicsObject()) return;
    PhysObj* o = makeObj(ObjKind::Body);
    o->rb = rb;
    o->follow = rb->transform();
    o->mover = true;
    rb->setPhysicsLink(this, o);
    markDirty(o);
    // Colliders at or below the body may now belong to it.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>())
        if (c->record() && c->physics() == this) requeue(c->record());
}

void PhysicsImpl::bodyDisabled(Rigidbody* rb) {
    PhysObj* o = rb->physicsObject();
    if (!o) return;
    if (btRigidBody* b = o->body()) {
        rb->keepVelocities(toGlm(b->getLinearVelocity()), toGlm(b->getAngularVelocity()));
    }
    // Its colliders, and triggers riding on it, are placed again (static without it).
    for (ColliderRec* r : ridersOf(o, true)) requeue(r);
    o->parts.clear();
    destroyObj(o);
    rb->setPhysicsLink(nullptr, nullptr);
}

void PhysicsImpl::bodyChanged(Rigidbody* rb) {
    PhysObj* o = rb->physicsObject();
    if (!o) return;
    markDirty(o);
    // Triggers riding on the body carry its detection flag into the pair rules.
    for (ColliderRec* r : ridersOf(o, false)) requeue(r);
}

void PhysicsImpl::bodySettingsChanged(Rigidbody* rb) {
    PhysObj* o = rb->physicsObject();
    if (!o || !o->co) return;
    btRigidBody* b = o->body();
    b->setDamping(dampingFor(rb->drag()), dampingFor(rb->angularDrag()));
    b->setAngularFactor(rb->freezeRotation() ? 0.f : 1.f);
    if (rb->freezeRotation()) b->setAngularVelocity(btVector3(0, 0, 0));
    b->setGravity(o->dynamic && rb->useGravity() ? toBt(gravity_) : btVector3(0, 0, 0));
    if (o->dynamic) b->activate(true);
}

void PhysicsImpl::markDirty(PhysObj* o) {
    removeFromWorld(o);
    // Parts may go away before the rebuild: never leave Bullet pointing at them.
    if (o->co) o->co->setCollisionShape(&emptyShape_);
    o->compound.reset();
    if (!o->dirty) {
        o->dirty = true;
        dirty_.push_back(o);
    }
}

void PhysicsImpl::rebuildBody(PhysObj* o) {
    o->dirty = false;
    Rigidbody* rb = o->rb;
    Transform* t = rb->transform();
    removeFromWorld(o);

    // Centre of mass: the parts' centres weighted by volume.
    glm::vec3 com(0.f);
    float total = 0.f;
    o->childParts = false;
    for (ColliderRec* p : o->parts) {
        buildShape(p);
        p->rel = partPose(rb->transform(), p->collider);
        com += toGlm(p->rel.getOrigin()) * p->volume;
        total += p->volume;
        if (p->collider->gameObject() != rb->gameObject()) o->childParts = true;
    }
    if (total > 0.f) com /= total;
    o->offset = btTransform(btQuaternion::getIdentity(), toBt(com));

    btCollisionShape* shape = &emptyShape_;
    std::unique_ptr<btCompoundShape> compound;
    if (o->parts.size() == 1 && std::abs(o->parts[0]->rel.getRotation().getW()) > 1.f - 1e-6f) {
        // One unturned part: the shape itself, which keeps continuous detection working.
        shape = o->parts[0]->shape.get();
    } else if (!o->parts.empty()) {
        compound = std::make_unique<btCompoundShape>(true, int(o->parts.size()));
        btTransform inv = o->offset.inverse();
        for (ColliderRec* p : o->parts) compound->addChildShape(inv * p->rel, p->shape.get());
        shape = compound.get();
    }

    float mass = std::max(rb->mass(), 1e-4f);
    bool kinematic = rb->isKinematic();
    btVector3 inertia(0, 0, 0);
    if (!o->parts.empty())
        shape->calculateLocalInertia(mass, inertia);
    else
        inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.25f);  // a 0.5 m ball
    bool fresh = !o->co;
    if (fresh) {
        btRigidBody::btRigidBodyConstructionInfo ci(mass, nullptr, shape, inertia);
        o->co = std::make_unique<btRigidBody>(ci);
        o->co->setUserPointer(o);
    }
    btRigidBody* b = o->body();
    b->setCollisionShape(shape);
    o->compound = std::move(compound);
    b->setMassProps(kinematic ? 0.f : mass, kinematic ? btVector3(0, 0, 0) : inertia);
    // setMassProps marks a massless body static; a kinematic one must stay movable.
    int flags = b->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b->setCollisionFlags(flags);
    b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b->updateInertiaTensor();
    b->setSleepingThresholds(0.1f, 0.1f);
    b->setFriction(0.6f);
    b->setRestitution(0.f);

    // Continuous detection for bodies that can outrun half their own size in a step.
    btVector3 mn, mx;
    shape->getAabb(btTransform::getIdentity(), mn, mx);
    float half = o->parts.empty() ? 0.f : 0.5f * minOf(toGlm(mx - mn));
    bool ccd = rb->collisionDetectionMode() == CollisionDetectionMode::Continuous && half > 0.f;
    b->setCcdMotionThreshold(ccd ? half * 0.5f : 0.f);
    b->setCcdSweptSphereRadius(ccd ? half * 0.8f : 0.f);

    glm::vec3 p = t->position();
    glm::quat q = t->rotation();
    b->setCenterOfMassTransform(btTransform(toBt(q), toBt(p)) * o->offset);
    b->setInterpolationWorldTransform(b->getWorldTransform());
    o->lastPos = p;
    o->lastRot = q;
    o->lastScale = t->lossyScale();
    o->seen = t->changeCount();
    if (fresh || kinematic) {
        b->setLinearVelocity(kinematic ? btVector3(0, 0, 0) : toBt(rb->keptVelocity()));
        b->setAngularVelocity(kinematic ? btVector3(0, 0, 0) : toBt(rb->keptAngularVelocity()));
    }
    o->dynamic = !kinematic;
    o->detect = rb->detectCollisions();
    addToWorld(o);
    if (kinematic)
        b->forceActivationState(DISABLE_DEACTIVATION);
    else
        b->forceActivationState(ACTIVE_TAG);
    b->activate(true);
    bodySettingsChanged(rb);
}

// ------------------------------------------------------------------------ moving

void PhysicsImpl::applyMoves(PhysObj* o) {
    Rigidbody* rb = o->rb;
    if (!rb->hasPendingMove()) return;
    Transform* t = rb->transform();
    const Rigidbody::PendingMove move = rb->takePendingMove();
    if (move.hasPosition) t->setPosition(move.position);
    if (move.hasRotation) t->setRotation(move.rotation);
    glm::vec3 p = t->position();
    glm::quat q = t->rotation();
    if (!o->inWorld) return;
    btRigidBody* b = o->body();
    btTransform w = btTransform(toBt(q), toBt(p)) * o->offset;
    if (o->dynamic) {
        b->setCenterOfMassTransform(w);
    } else {
        // Kinematic: Bullet takes the velocity from the last pose to this one.
        b->setWorldTransform(w);
    }
    b->activate(true);
    o->lastPos = p;
    o->lastRot = q;
    o->seen = t->changeCount();
    updateBox(b);
}

void PhysicsImpl::syncObj(PhysObj* o, std::vector<PhysObj*>& rescaled) {
    Transform* t = o->follow;
    if (o->kind == ObjKind::Body) applyMoves(o);
    // An unchanged count means an unchanged pose and scale: nothing to read.
    const bool moved = t->changeCount() != o->seen;
    if (moved && t->lossyScale() != o->lastScale) {
        rescaled.push_back(o);
        return;
    }
    if (o->kind == ObjKind::Body && o->childParts && o->inWorld) syncChildParts(o);
    if (!moved) return;
    glm::vec3 p = t->position();
    glm::quat q = t->rotation();
    o->seen = t->changeCount();
    if (p == o->lastPos && q == o->lastRot) return;
    o->lastPos = p;
    o->lastRot = q;
    if (!o->inWorld) return;
    btTransform w = poseOf(o, p, q);
    if (btRigidBody* b = o->body()) {
        // Moving a body's transform teleports it; a dynamic body keeps its velocity.
        if (o->dynamic)
            b->setCenterOfMassTransform(w);
        else
            placeKinematic(b, w);
        b->activate(true);
    } else {
        o->co->setWorldTransform(w);
        o->co->setInterpolationWorldTransform(w);
    }
    updateBox(o->co.get());
}

void PhysicsImpl::syncChildParts(PhysObj* o) {
    bool changed = false;
    for (size_t i = 0; i < o->parts.size(); ++i) {
        ColliderRec* p = o->parts[i];
        if (p->collider->gameObject() == o->rb->gameObject()) continue;
        btTransform rel = partPose(o->rb->transform(), p->collider);
        if (rel.getOrigin() == p->rel.getOrigin() && rel.getRotation() == p->rel.getRotation())
            continue;
        p->rel = rel;
        if (!o->compound) {
            markDirty(o);  // a lone part moved off the centre of mass
            return;
        }
        o->compound->updateChildTransform(int(i), o->offset.inverse() * rel, false);
        changed = true;
    }
    if (changed) {
        o->compound->recalculateLocalAabb();
        updateBox(o->co.get());
    }
}

void PhysicsImpl::syncTransforms() {
    flush();
    std::vector<PhysObj*> rescaled;
    for (size_t i = 0; i < objs_.size(); ++i) syncObj(objs_[i].get(), rescaled);
    for (PhysObj* o : rescaled) {
        o->lastScale = o->follow->lossyScale();
        if (o->kind == ObjKind::Body)
            markDirty(o);
        else if (!o->parts.empty())
            requeue(o->parts[0]);  // destroys o
    }
    flush();
}

void PhysicsImpl::pullBodies() {
    std::vector<PhysObj*> unused;
    for (auto& up : objs_) {
        PhysObj* o = up.get();
        if (o->kind != ObjKind::Body || !o->dynamic || !o->inWorld) continue;
        btRigidBody* b = o->body();
        if (!b->isActive()) continue;
        btTransform w = b->getWorldTransform() * o->offset.inverse();
        Transform* t = o->follow;
        t->setPosition(toGlm(w.getOrigin()));
        t->setRotation(toGlm(w.getRotation()));
        o->lastPos = t->position();
        o->lastRot = t->rotation();
        o->seen = t->changeCount();
    }
    // Triggers riding on bodies follow at once, so queries and the next step see them there.
    for (auto& up : objs_)
        if (up->kind == ObjKind::Trigger && up->rb) syncObj(up.get(), unused);
}

}  // namespace eng::detail
