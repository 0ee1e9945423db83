// The physics service's registry and life cycle: set-up, pair rules, colliders and their
// placement in simulated objects, and the step. Bodies, contacts and queries have files of
// their own.
#include "platform/physics/PhysicsImpl.h"

#include <algorithm>

#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsShapes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SweptProjectile.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace eng::detail {

namespace {

constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;

// How many steps of its last move a moving leaf at rest reaches ahead, and the longest move
// (metres in one step) that still counts as a steady one.
constexpr btScalar kLeafReachSteps = 3;
constexpr btScalar kLeafReachMaxMove = 4;

}  // namespace

// ------------------------------------------------------------------------ broadphase

bool PairSearchBroadphase::staysAtRest(const btBroadphaseProxy* proxy) {
    const PhysObj* o = objOf(proxy);
    if (!o) return false;
    // Triggers and simulated bodies pair with anything that moves; the rest only with them.
    return o->kind == ObjKind::Static || o->kind == ObjKind::Controller ||
           (o->kind == ObjKind::Body && !o->dynamic);
}

void PairSearchBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin,
                                   const btVector3& aabbMax, btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    if (!staysAtRest(proxy)) {
        btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    if (proxy->stage != STAGECOUNT) {
        // New (or moved by the base class): over to the tree at rest, as Bullet itself moves
        // a box that has kept still for a few steps.
        unlink(proxy);
        m_sets[0].remove(proxy->leaf);
        proxy->leaf = m_sets[1].insert(box, proxy);
        proxy->stage = STAGECOUNT;
        link(proxy);
        m_fixedleft = m_sets[1].m_leaves;
    } else if (!proxy->leaf->volume.Contain(box)) {
        // Moved out of its leaf: the new leaf reaches a few steps ahead along the move, so a
        // steady mover (a bullet, a walking soldier) is put back in the tree every few steps
        // instead of every step. A jump further than a step's worth gets no reach.
        const btVector3 move = ((aabbMin - proxy->m_aabbMin) + (aabbMax - proxy->m_aabbMax)) * 0.5f;
        const btVector3 reach = move.length2() < kLeafReachMaxMove * kLeafReachMaxMove
                                    ? move * kLeafReachSteps
                                    : btVector3(0, 0, 0);
        m_sets[1].update(proxy->leaf, box, reach, gDbvtMargin);
    }
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    // Pairs whose boxes no longer meet are dropped by the next step's clean-up.
    m_needcleanup = true;
}

void PairSearchBroadphase::unlink(btDbvtProxy* p) {
    btDbvtProxy*& root = m_stageRoots[p->stage];
    if (p->links[0])
        p->links[0]->links[1] = p->links[1];
    else
        root = p->links[1];
    if (p->links[1]) p->links[1]->links[0] = p->links[0];
    p->links[0] = p->links[1] = nullptr;
}

void PairSearchBroadphase::link(btDbvtProxy* p) {
    btDbvtProxy*& root = m_stageRoots[p->stage];
    p->links[0] = nullptr;
    p->links[1] = root;
    if (root) root->links[0] = p;
    root = p;
}

// ------------------------------------------------------------------------ set-up

bool PhysicsImpl::Filter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                  btBroadphaseProxy* p1) const {
    const PhysObj* a = objOf(p0);
    const PhysObj* b = objOf(p1);
    if (!a || !b) return false;
    return im->shouldPair(*a, *b);
}

PhysicsImpl::PhysicsImpl() {
    filter_.im = this;
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    world_.setGravity(toBt(gravity_));
    // Static objects keep their boxes; moved ones are refreshed one by one.
    world_.setForceUpdateAllAabbs(false);
    // Moving a box only updates the tree; new pairs are found in one pass per step.
    broadphase_.m_deferedcollide = true;
    world_.getDispatchInfo().m_useContinuous = true;
}

PhysicsImpl::~PhysicsImpl() {
    // Components normally leave before the world; unhook any that did not.
    for (auto& r : colliders_) {
        r->collider->setPhysicsLink(nullptr, nullptr);
    }
    for (auto& o : objs_) {
        removeFromWorld(o.get());
        if (o->kind == ObjKind::Body && o->rb) {
            o->rb->setPhysicsLink(nullptr, nullptr);
        }
    }
    for (SweptProjectile* p : projectiles_) p->setPhysicsLink(nullptr);
    objs_.clear();
    colliders_.clear();
}

size_t PhysicsImpl::objectCount() const {
    size_t n = 0;
    for (auto& o : objs_) n += o->inWorld ? 1 : 0;
    return n;
}

void PhysicsImpl::setGravity(const glm::vec3& g) {
    gravity_ = g;
    world_.setGravity(toBt(g));
    for (auto& o : objs_) {
        if (o->kind != ObjKind::Body || !o->co) continue;
        btRigidBody* b = o->body();
        b->setGravity(o->dynamic && o->rb->useGravity() ? toBt(g) : btVector3(0, 0, 0));
        if (o->dynamic) b->activate(true);
    }
}

// ------------------------------------------------------------------------ pair rules

bool PhysicsImpl::shouldPair(const PhysObj& a, const PhysObj& b) const {
    if (&a == &b || a.parts.empty() || b.parts.empty()) return false;
    if (!a.detect || !b.detect) return false;
    if (a.rb && a.rb == b.rb) return false;
    // A controller never touches its own child colliders.
    if (a.kind == ObjKind::Controller && b.follow->IsChildOf(a.follow)) return false;
    if (b.kind == ObjKind::Controller && a.follow->IsChildOf(b.follow)) return false;
    bool trigger = a.kind == ObjKind::Trigger || b.kind == ObjKind::Trigger;
    // Triggers report only when something on either side can move; solid contacts need a
    // simulated body.
    if (trigger ? !(a.mover || b.mover) : !(a.dynamic || b.dynamic)) return false;
    if (!ignores_.empty()) {
        for (const ColliderRec* pa : a.parts)
            for (const ColliderRec* pb : b.parts)
                if (!ignored(pa->id, pb->id)) return true;
        return false;
    }
    return true;
}

void PhysicsImpl::setIgnore(const Collider* a, const Collider* b, bool ignore) {
    if (!a || !b || a == b) return;
    PairKey k = keyOf(a->instanceId(), b->instanceId());
    if (ignore ? !ignores_.insert(k).second : ignores_.erase(k) == 0) return;
    // The broadphase caches its pair decisions: let both objects be paired afresh.
    for (const Collider* c : {a, b})
        if (ColliderRec* r = c->record(); r && r->home && !r->home->dirty) readd(r->home);
}

bool PhysicsImpl::ignored(uint64_t a, uint64_t b) const {
    return !ignores_.empty() && ignores_.count(keyOf(a, b)) > 0;
}

// ------------------------------------------------------------------------ colliders

void PhysicsImpl::colliderEnabled(Collider* c) {
    if (c->record()) return;
    auto r = std::make_unique<ColliderRec>();
    r->collider = c;
    r->id = c->instanceId();
    r->slot = colliders_.size();
    r->controller = dynamic_cast<CharacterController*>(c) != nullptr;
    c->setPhysicsLink(this, r.get());
    colliders_.push_back(std::move(r));
    queue(c->record());
}

void PhysicsImpl::colliderDisabled(Collider* c) {
    ColliderRec* r = c->record();
    if (!r) return;
    // Unregister first: the exit call-backs may enable it again.
    const std::vector<ContactTracker::Event> exits = contacts_.endPairsOf(r->id);
    detach(r);
    std::erase(pending_, r);
    for (auto it = ignores_.begin(); it != ignores_.end();)
        it = (it->a == r->id || it->b == r->id) ? ignores_.erase(it) : std::next(it);
    size_t slot = r->slot;
    if (slot + 1 != colliders_.size()) {
        colliders_[slot] = std::move(colliders_.back());
        colliders_[slot]->slot = slot;
    }
    colliders_.pop_back();
    c->setPhysicsLink(nullptr, nullptr);
    for (const ContactTracker::Event& e : exits) contacts_.deliver(e);
}

void PhysicsImpl::colliderChanged(Collider* c) {
    if (c->record()) requeue(c->record());
}

void PhysicsImpl::queue(ColliderRec* r) {
    if (r->pending) return;
    r->pending = true;
    pending_.push_back(r);
}

void PhysicsImpl::requeue(ColliderRec* r) {
    detach(r);
    queue(r);
}

void PhysicsImpl::ride(ColliderRec* r, Rigidbody* rb) {
    r->rb = rb;
    rb->physicsObject()->riders.push_back(r);
}

void PhysicsImpl::unride(ColliderRec* r) {
    if (r->rb && r->home && r->home->kind != ObjKind::Body)
        if (PhysObj* body = r->rb->physicsObject()) std::erase(body->riders, r);
    r->rb = nullptr;
}

std::vector<ColliderRec*> PhysicsImpl::ridersOf(PhysObj* body, bool withParts) const {
    std::vector<ColliderRec*> out = body->riders;
    if (withParts) out.insert(out.end(), body->parts.begin(), body->parts.end());
    std::sort(out.begin(), out.end(),
              [](const ColliderRec* a, const ColliderRec* b) { return a->slot < b->slot; });
    return out;
}

void PhysicsImpl::detach(ColliderRec* r) {
    PhysObj* h = r->home;
    if (!h) return;
    unride(r);
    r->home = nullptr;
    if (h->kind == ObjKind::Body) {
        markDirty(h);
        std::erase(h->parts, r);
    } else {
        h->parts.clear();
        destroyObj(h);
    }
}

Rigidbody* PhysicsImpl::findBody(const Collider* c) const {
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>())
            if (rb->physicsObject() && rb->physics() == this) return rb;
    return nullptr;
}

void PhysicsImpl::buildShape(ColliderRec* r) {
    BuiltShape b =
        detail::buildShape(r->collider->shape(), glm::abs(r->collider->transform()->lossyScale()));
    r->shape = std::move(b.shape);
    r->volume = b.volume;
}

void PhysicsImpl::place(ColliderRec* r) {
    Collider* c = r->collider;
    buildShape(r);
    r->isTrigger = !r->controller && c->isTrigger();
    // Triangles stay where they stand: never a part of a moving body.
    const bool fixed = r->controller || c->shape().kind == ColliderShape::Kind::Mesh;
    Rigidbody* rb = fixed ? nullptr : findBody(c);
    r->rb = rb;
    if (rb && !r->isTrigger) {
        PhysObj* b = rb->physicsObject();
        markDirty(b);
        b->parts.push_back(r);
        r->home = b;
        return;
    }
    PhysObj* o = makeObj(r->controller ? ObjKind::Controller
                                       : (r->isTrigger ? ObjKind::Trigger : ObjKind::Static));
    o->parts.push_back(r);
    o->rb = rb;
    o->follow = c->transform();
    o->mover = rb != nullptr || r->controller;
    o->detect = rb ? rb->detectCollisions() : true;
    r->home = o;
    if (rb) ride(r, rb);
    placeSingle(o);
}

PhysObj* PhysicsImpl::makeObj(ObjKind kind) {
    auto o = std::make_unique<PhysObj>();
    o->kind = kind;
    o->slot = objs_.size();
    PhysObj* raw = o.get();
    objs_.push_back(std::move(o));
    return raw;
}

void PhysicsImpl::destroyObj(PhysObj* o) {
    removeFromWorld(o);
    for (ColliderRec* p : o->parts) {
        unride(p);
        p->home = nullptr;
    }
    std::erase(dirty_, o);
    size_t slot = o->slot;
    if (slot + 1 != objs_.size()) {
        objs_[slot] = std::move(objs_.back());
        objs_[slot]->slot = slot;
    }
    objs_.pop_back();
}

void PhysicsImpl::addToWorld(PhysObj* o) {
    if (o->inWorld || !o->co) return;
    if (btRigidBody* b = o->body())
        world_.addRigidBody(b, kGroup, kMask);
    else
        world_.addCollisionObject(o->co.get(), kGroup, kMask);
    o->inWorld = true;
    gridAdd(o);
}

void PhysicsImpl::removeFromWorld(PhysObj* o) {
    if (!o->inWorld) return;
    if (btRigidBody* b = o->body())
        world_.removeRigidBody(b);
    else
        world_.removeCollisionObject(o->co.get());
    o->inWorld = false;
    gridRemove(o);
}

void PhysicsImpl::readd(PhysObj* o) {
    if (!o->inWorld) return;
    removeFromWorld(o);
    addToWorld(o);
    if (o->dynamic) o->body()->activate(true);
}

void PhysicsImpl::placeSingle(PhysObj* o) {
    ColliderRec* r = o->parts[0];
    Transform* t = o->follow;
    glm::vec3 scale = t->lossyScale();
    o->offset = btTransform(btQuaternion::getIdentity(), toBt(scale * r->collider->center()));
    o->co = std::make_unique<btCollisionObject>();
    o->co->setCollisionShape(r->shape.get());
    o->co->setUserPointer(o);
    int flags = o->co->getCollisionFlags();
    if (o->kind == ObjKind::Static) {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o->co->setActivationState(ISLAND_SLEEPING);
    } else {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (o->kind == ObjKind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o->co->setActivationState(DISABLE_DEACTIVATION);
    }
    o->co->setCollisionFlags(flags);
    o->lastPos = t->position();
    o->lastRot = t->rotation();
    o->lastScale = scale;
    o->seen = t->changeCount();
    btTransform w = poseOf(o, o->lastPos, o->lastRot);
    o->co->setWorldTransform(w);
    o->co->setInterpolationWorldTransform(w);
    addToWorld(o);
}

btTransform PhysicsImpl::poseOf(const PhysObj* o, const glm::vec3& p, const glm::quat& q) const {
    if (o->kind == ObjKind::Controller) {
        // The capsule stays upright whatever the object's rotation.
        glm::vec3 c = p + q * (o->lastScale * o->parts[0]->collider->center());
        return btTransform(btQuaternion::getIdentity(), toBt(c));
    }
    return btTransform(toBt(q), toBt(p)) * o->offset;
}

// ------------------------------------------------------------------------ projectiles

void PhysicsImpl::projectileEnabled(SweptProjectile* p) {
    if (std::find(projectiles_.begin(), projectiles_.end(), p) == projectiles_.end())
        projectiles_.push_back(p);
    p->setPhysicsLink(this);
}

void PhysicsImpl::projectileDisabled(SweptProjectile* p) {
    std::erase(projectiles_, p);
    p->setPhysicsLink(nullptr);
}

// ------------------------------------------------------------------------ stepping

void PhysicsImpl::flush() {
    size_t placed = 0;
    while (!pending_.empty() || !dirty_.empty()) {
        placed += pending_.size();
        auto waiting = std::move(pending_);
        pending_.clear();
        for (ColliderRec* r : waiting) {
            r->pending = false;
            place(r);
        }
        auto bodies = std::move(dirty_);
        dirty_.clear();
        for (PhysObj* o : bodies)
            if (o->dirty) rebuildBody(o);
    }
    // A scene built one collider at a time leaves a lopsided tree: rebalance after a batch
    // that makes up much of the world, and lay the ray grid out afresh over the field. A
    // burst of shots in a built scene leaves both be (rebuilding the tree costs milliseconds).
    if (placed >= 64 && placed * 2 >= objectCount()) {
        broadphase_.optimize();
        rayGrid_.drop();
    }
}

void PhysicsImpl::prepareQuery() {
    flush();
    if (autoSync) syncTransforms();
}

void PhysicsImpl::step(float dt) {
    ++steps_;
    syncTransforms();
    for (auto& up : objs_) {
        PhysObj* o = up.get();
        if (o->kind != ObjKind::Body || !o->inWorld) continue;
        btRigidBody* b = o->body();
        o->preVel = toGlm(b->getLinearVelocity());
        o->prePos = toGlm(b->getWorldTransform().getOrigin());
        // A sleeping body stays on the searching side, where what flies into it finds it.
        if (o->dynamic && !b->isActive())
            if (btBroadphaseProxy* h = b->getBroadphaseHandle())
                broadphase_.setAabb(h, h->m_aabbMin, h->m_aabbMax, &dispatcher_);
    }
    world_.stepSimulation(dt, 0);
    // The step moved the boxes of the simulated bodies; everything else moves through us.
    for (auto& up : objs_)
        if (up->dynamic && up->inWorld) gridMoved(up.get());
    pullBodies();
    contacts_.beginStep(steps_);
    contacts_.scanManifolds(dispatcher_);
    sweepProjectiles();
    contacts_.finishStep();
}

void PhysicsImpl::sceneUnloading() {
    contacts_.sceneUnloading();
}

}  // namespace eng::detail
