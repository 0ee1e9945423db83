#include "platform/physics/PhysicsImpl.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeRaycast.h"
#include "platform/physics/SweptProjectile.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace eng::detail {

namespace {

// Contact points further apart than this do not count as touching.
constexpr float kTouchDistance = 0.01f;
// Smallest half size of a shape; keeps Bullet away from degenerate shapes.
constexpr float kMinSize = 1e-3f;
constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;

const PhysObj* objOf(const btCollisionObject* co) {
    return co ? static_cast<const PhysObj*>(co->getUserPointer()) : nullptr;
}
PhysObj* objOf(btCollisionObject* co) {
    return co ? static_cast<PhysObj*>(co->getUserPointer()) : nullptr;
}
const PhysObj* objOf(const btBroadphaseProxy* p) {
    return objOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

float maxOf(const glm::vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}
float minOf(const glm::vec3& v) {
    return std::min(v.x, std::min(v.y, v.z));
}

PairKey keyOf(uint64_t a, uint64_t b) {
    return a < b ? PairKey{a, b} : PairKey{b, a};
}

// Game drag (velocity shrinks by 1 / (1 + drag * dt) a step) as Bullet damping.
float dampingFor(float drag) {
    float dt = Time::fixedDeltaTime();
    if (drag <= 0.f || dt <= 0.f) return 0.f;
    return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
}

// True for the physics components themselves, which never listen to contacts. Asked for
// every behaviour of every touching object each step, so the answer is kept per class.
bool isPhysicsPart(const Behaviour* b) {
    static std::vector<std::pair<const std::type_info*, bool>> known;
    const std::type_info* type = &typeid(*b);
    for (const auto& [t, part] : known)
        if (t == type) return part;
    bool part = dynamic_cast<const Collider*>(b) || dynamic_cast<const Rigidbody*>(b) ||
                dynamic_cast<const SweptProjectile*>(b);
    known.emplace_back(type, part);
    return part;
}

bool canReceive(const Behaviour* b) {
    return b && !b->destroyPending() && b->gameObject()->activeInHierarchy() &&
           !b->gameObject()->destroyPending();
}

void gather(GameObject* go, std::vector<Ref<Behaviour>>& out) {
    if (!go || !go->activeInHierarchy() || go->destroyPending()) return;
    for (Behaviour* b : go->GetComponents<Behaviour>())
        if (!isPhysicsPart(b)) out.emplace_back(b);
}

bool hasListener(GameObject* go) {
    if (!go || !go->activeInHierarchy() || go->destroyPending()) return false;
    for (Behaviour* b : go->GetComponents<Behaviour>())
        if (!isPhysicsPart(b)) return true;
    return false;
}

// --- query call-backs -------------------------------------------------------------------

bool knownShape(const btCollisionShape* s) {
    int t = s->getShapeType();
    return t == BOX_SHAPE_PROXYTYPE || t == SPHERE_SHAPE_PROXYTYPE || t == CAPSULE_SHAPE_PROXYTYPE;
}

// Rays test our own shapes exactly while Bullet walks its tree (from needsCollision, which
// then declines); Bullet's iterative test runs only for shapes we do not know.
struct RayCallback : btCollisionWorld::RayResultCallback {
    const PhysicsImpl& im;
    const QueryFilter& f;
    btVector3 from, to;
    std::vector<QueryHit>* all;
    mutable QueryHit best;
    RayCallback(const PhysicsImpl& i, const QueryFilter& fl, const btVector3& a, const btVector3& b,
                std::vector<QueryHit>* out)
        : im(i), f(fl), from(a), to(b), all(out) {}

    void record(ColliderRec* rec, float fraction, const btVector3& normal) const {
        QueryHit h{rec, fraction, toGlm(from.lerp(to, fraction)), toGlm(normal)};
        if (all) {
            all->push_back(h);
            return;
        }
        best = h;
        // Bullet stops walking once the closest hit is at the very start.
        const_cast<RayCallback*>(this)->m_closestHitFraction = fraction;
    }
    void tryShape(ColliderRec* rec, const btCollisionShape& shape, const btTransform& world,
                  bool& unknown) const {
        if (!knownShape(&shape)) {
            unknown = true;
            return;
        }
        if (!im.accept(rec, f)) return;
        ShapeRayHit h;
        bool handled;
        float limit = all ? 1.f : float(m_closestHitFraction);
        if (raycastShape(shape, world, from, to, limit, h, handled))
            record(rec, h.fraction, h.normal);
    }
    bool needsCollision(btBroadphaseProxy* p) const override {
        const auto* co = static_cast<const btCollisionObject*>(p->m_clientObject);
        const PhysObj* o = objOf(co);
        if (!o || o == f.self || o->parts.empty()) return false;
        const btCollisionShape* shape = co->getCollisionShape();
        bool unknown = false;
        if (shape->isCompound()) {
            const auto* cs = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < cs->getNumChildShapes(); ++i)
                tryShape(o->part(i), *cs->getChildShape(i),
                         co->getWorldTransform() * cs->getChildTransform(i), unknown);
        } else {
            tryShape(o->part(-1), *shape, co->getWorldTransform(), unknown);
        }
        return unknown;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool worldNormal) override {
        const PhysObj* o = objOf(r.m_collisionObject);
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* rec = o ? o->part(index) : nullptr;
        if (!rec || knownShape(rec->shape.get()) || !im.accept(rec, f)) return m_closestHitFraction;
        btVector3 n =
            worldNormal ? r.m_hitNormalLocal
                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        record(rec, float(r.m_hitFraction), n);
        return m_closestHitFraction;
    }
};

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const PhysicsImpl& im;
    const QueryFilter& f;
    std::vector<QueryHit>* all;
    QueryHit best;
    bool any = false;
    SweepCallback(const PhysicsImpl& i, const QueryFilter& fl, std::vector<QueryHit>* out)
        : im(i), f(fl), all(out) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        const PhysObj* o = objOf(p);
        return o && o != f.self && !o->parts.empty();
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool worldNormal) override {
        const PhysObj* o = objOf(r.m_hitCollisionObject);
        ColliderRec* rec =
            o ? o->part(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1) : nullptr;
        if (!im.accept(rec, f)) return m_closestHitFraction;
        btVector3 n = worldNormal ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                        r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        glm::vec3 gn = toGlm(n);
        if (f.facing && glm::dot(gn, *f.facing) > -1e-4f) return m_closestHitFraction;
        QueryHit h{rec, float(r.m_hitFraction), toGlm(r.m_hitPointLocal), gn};
        if (all) {
            all->push_back(h);
            return m_closestHitFraction;
        }
        best = h;
        any = true;
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsImpl& im;
    const QueryFilter& f;
    const btCollisionObject* probe;
    std::vector<ColliderRec*>& out;
    std::vector<glm::vec3> pushes;  // deepest push out of each collider, same order as out
    OverlapCallback(const PhysicsImpl& i, const QueryFilter& fl, const btCollisionObject* p,
                    std::vector<ColliderRec*>& o)
        : im(i), f(fl), probe(p), out(o) {}
    bool needsCollision(btBroadphaseProxy* p) const override {
        const PhysObj* o = objOf(p);
        return o && o != f.self && !o->parts.empty();
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        const PhysObj* o = objOf(other->getCollisionObject());
        ColliderRec* rec = o ? o->part(probeFirst ? i1 : i0) : nullptr;
        if (!im.accept(rec, f)) return 0;
        // The normal on B points from B towards A; the probe leaves along it when it is A.
        glm::vec3 n = toGlm(cp.m_normalWorldOnB) * (probeFirst ? 1.f : -1.f);
        glm::vec3 push = n * std::max(0.f, float(-cp.getDistance()));
        auto it = std::find(out.begin(), out.end(), rec);
        if (it == out.end()) {
            out.push_back(rec);
            pushes.push_back(push);
        } else {
            glm::vec3& p = pushes[size_t(it - out.begin())];
            if (glm::dot(push, push) > glm::dot(p, p)) p = push;
        }
        return 0;
    }
};

}  // namespace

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
        r->collider->rec_ = nullptr;
        r->collider->phys_ = nullptr;
    }
    for (auto& o : objs_) {
        removeFromWorld(o.get());
        if (o->kind == ObjKind::Body && o->rb) {
            o->rb->obj_ = nullptr;
            o->rb->phys_ = nullptr;
        }
    }
    for (SweptProjectile* p : projectiles_) p->phys_ = nullptr;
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
        b->setGravity(o->dynamic && o->rb->useGravity_ ? toBt(g) : btVector3(0, 0, 0));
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
        if (c->rec_ && c->rec_->home && !c->rec_->home->dirty) readd(c->rec_->home);
}

bool PhysicsImpl::ignored(uint64_t a, uint64_t b) const {
    return !ignores_.empty() && ignores_.count(keyOf(a, b)) > 0;
}

// ------------------------------------------------------------------------ colliders

void PhysicsImpl::colliderEnabled(Collider* c) {
    if (c->rec_) return;
    auto r = std::make_unique<ColliderRec>();
    r->collider = c;
    r->id = c->instanceId();
    r->slot = colliders_.size();
    r->controller = dynamic_cast<CharacterController*>(c) != nullptr;
    c->rec_ = r.get();
    c->phys_ = this;
    colliders_.push_back(std::move(r));
    queue(c->rec_);
}

void PhysicsImpl::colliderDisabled(Collider* c) {
    ColliderRec* r = c->rec_;
    if (!r) return;
    // Unregister first: the exit call-backs may enable it again.
    std::vector<Event> exits;
    endPairsOf(r->id, exits);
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
    c->rec_ = nullptr;
    c->phys_ = nullptr;
    for (const Event& e : exits) deliver(e);
}

void PhysicsImpl::colliderChanged(Collider* c) {
    if (c->rec_) requeue(c->rec_);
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

void PhysicsImpl::detach(ColliderRec* r) {
    PhysObj* h = r->home;
    if (!h) return;
    r->home = nullptr;
    r->rb = nullptr;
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
            if (rb->obj_ && rb->phys_ == this) return rb;
    return nullptr;
}

void PhysicsImpl::buildShape(ColliderRec* r) {
    ColliderShape s = r->collider->shape();
    glm::vec3 scale = glm::abs(r->collider->transform()->lossyScale());
    const float pi = 3.14159265f;
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            glm::vec3 h = glm::max(0.5f * s.size * scale, glm::vec3(kMinSize));
            auto box = std::make_unique<btBoxShape>(toBt(h));
            // Thin boxes need a thin margin, or Bullet rounds them away.
            box->setMargin(std::min(0.01f, 0.2f * minOf(h)));
            r->shape = std::move(box);
            r->volume = 8.f * h.x * h.y * h.z;
            break;
        }
        case ColliderShape::Kind::Sphere: {
            float rad = std::max(s.radius * maxOf(scale), kMinSize);
            r->shape = std::make_unique<btSphereShape>(rad);
            r->volume = 4.f / 3.f * pi * rad * rad * rad;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(s.direction, 0, 2);
            float along = scale[axis];
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float rad = std::max(s.radius * across, kMinSize);
            float cyl = std::max(s.height * along - 2.f * rad, 0.f);
            if (axis == 0)
                r->shape = std::make_unique<btCapsuleShapeX>(rad, cyl);
            else if (axis == 2)
                r->shape = std::make_unique<btCapsuleShapeZ>(rad, cyl);
            else
                r->shape = std::make_unique<btCapsuleShape>(rad, cyl);
            r->volume = pi * rad * rad * cyl + 4.f / 3.f * pi * rad * rad * rad;
            break;
        }
    }
}

void PhysicsImpl::place(ColliderRec* r) {
    Collider* c = r->collider;
    buildShape(r);
    r->isTrigger = !r->controller && c->isTrigger();
    Rigidbody* rb = r->controller ? nullptr : findBody(c);
    r->rb = rb;
    if (rb && !r->isTrigger) {
        PhysObj* b = rb->obj_;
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
    o->detect = rb ? rb->detectCollisions_ : true;
    r->home = o;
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
        p->home = nullptr;
        p->rb = nullptr;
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
}

void PhysicsImpl::removeFromWorld(PhysObj* o) {
    if (!o->inWorld) return;
    if (btRigidBody* b = o->body())
        world_.removeRigidBody(b);
    else
        world_.removeCollisionObject(o->co.get());
    o->inWorld = false;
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

// ------------------------------------------------------------------------ bodies

void PhysicsImpl::bodyEnabled(Rigidbody* rb) {
    if (rb->obj_) return;
    PhysObj* o = makeObj(ObjKind::Body);
    o->rb = rb;
    o->follow = rb->transform();
    o->mover = true;
    rb->obj_ = o;
    rb->phys_ = this;
    markDirty(o);
    // Colliders at or below the body may now belong to it.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>())
        if (c->rec_ && c->phys_ == this) requeue(c->rec_);
}

void PhysicsImpl::bodyDisabled(Rigidbody* rb) {
    PhysObj* o = rb->obj_;
    if (!o) return;
    if (btRigidBody* b = o->body()) {
        rb->velocity_ = toGlm(b->getLinearVelocity());
        rb->angularVelocity_ = toGlm(b->getAngularVelocity());
    }
    // Its colliders, and triggers riding on it, are placed again (static without it).
    std::vector<ColliderRec*> riders;
    for (auto& r : colliders_)
        if (r->home == o || r->rb == rb) riders.push_back(r.get());
    for (ColliderRec* r : riders) requeue(r);
    o->parts.clear();
    destroyObj(o);
    rb->obj_ = nullptr;
    rb->phys_ = nullptr;
}

void PhysicsImpl::bodyChanged(Rigidbody* rb) {
    PhysObj* o = rb->obj_;
    if (!o) return;
    markDirty(o);
    // Triggers riding on the body carry its detection flag into the pair rules.
    std::vector<ColliderRec*> riders;
    for (auto& r : colliders_)
        if (r->rb == rb && r->home != o) riders.push_back(r.get());
    for (ColliderRec* r : riders) requeue(r);
}

void PhysicsImpl::bodySettingsChanged(Rigidbody* rb) {
    PhysObj* o = rb->obj_;
    if (!o || !o->co) return;
    btRigidBody* b = o->body();
    b->setDamping(dampingFor(rb->drag_), dampingFor(rb->angularDrag_));
    b->setAngularFactor(rb->freezeRotation_ ? 0.f : 1.f);
    if (rb->freezeRotation_) b->setAngularVelocity(btVector3(0, 0, 0));
    b->setGravity(o->dynamic && rb->useGravity_ ? toBt(gravity_) : btVector3(0, 0, 0));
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

btTransform PhysicsImpl::partPose(const Rigidbody* rb, const ColliderRec* r) const {
    // Walk the local poses from the collider up to the body: exact, so an unchanged
    // hierarchy gives bit-identical results.
    const Transform* top = rb->transform();
    const Transform* t = r->collider->transform();
    glm::vec3 p = r->collider->center();
    glm::quat q(1.f, 0.f, 0.f, 0.f);
    for (; t && t != top; t = t->parent()) {
        p = t->localPosition() + t->localRotation() * (t->localScale() * p);
        q = t->localRotation() * q;
    }
    p *= top->lossyScale();
    return btTransform(toBt(q), toBt(p));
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
        p->rel = partPose(rb, p);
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

    float mass = std::max(rb->mass_, 1e-4f);
    bool kinematic = rb->isKinematic_;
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
    bool ccd = rb->ccdMode_ == CollisionDetectionMode::Continuous && half > 0.f;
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
        b->setLinearVelocity(kinematic ? btVector3(0, 0, 0) : toBt(rb->velocity_));
        b->setAngularVelocity(kinematic ? btVector3(0, 0, 0) : toBt(rb->angularVelocity_));
    }
    o->dynamic = !kinematic;
    o->detect = rb->detectCollisions_;
    addToWorld(o);
    if (kinematic)
        b->forceActivationState(DISABLE_DEACTIVATION);
    else
        b->forceActivationState(ACTIVE_TAG);
    b->activate(true);
    bodySettingsChanged(rb);
}

// ------------------------------------------------------------------------ projectiles

void PhysicsImpl::projectileEnabled(SweptProjectile* p) {
    if (std::find(projectiles_.begin(), projectiles_.end(), p) == projectiles_.end())
        projectiles_.push_back(p);
    p->phys_ = this;
}

void PhysicsImpl::projectileDisabled(SweptProjectile* p) {
    std::erase(projectiles_, p);
    p->phys_ = nullptr;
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
    // A scene built one collider at a time leaves a lopsided tree: rebalance after a batch.
    if (placed >= 64) broadphase_.optimize();
}

void PhysicsImpl::prepareQuery() {
    flush();
    if (autoSync) syncTransforms();
}

void PhysicsImpl::applyMoves(PhysObj* o) {
    Rigidbody* rb = o->rb;
    if (!rb->hasMovePosition_ && !rb->hasMoveRotation_) return;
    Transform* t = rb->transform();
    if (rb->hasMovePosition_) t->setPosition(rb->movePosition_);
    if (rb->hasMoveRotation_) t->setRotation(rb->moveRotation_);
    rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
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
    world_.updateSingleAabb(b);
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
        b->setCenterOfMassTransform(w);
        b->activate(true);
    } else {
        o->co->setWorldTransform(w);
        o->co->setInterpolationWorldTransform(w);
    }
    world_.updateSingleAabb(o->co.get());
}

void PhysicsImpl::syncChildParts(PhysObj* o) {
    bool changed = false;
    for (size_t i = 0; i < o->parts.size(); ++i) {
        ColliderRec* p = o->parts[i];
        if (p->collider->gameObject() == o->rb->gameObject()) continue;
        btTransform rel = partPose(o->rb, p);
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
        world_.updateSingleAabb(o->co.get());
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

void PhysicsImpl::step(float dt) {
    ++steps_;
    syncTransforms();
    for (auto& up : objs_) {
        PhysObj* o = up.get();
        if (o->kind != ObjKind::Body || !o->inWorld) continue;
        btRigidBody* b = o->body();
        o->preVel = toGlm(b->getLinearVelocity());
        o->prePos = toGlm(b->getWorldTransform().getOrigin());
    }
    world_.stepSimulation(dt, 0);
    pullBodies();
    touches_.clear();
    touchIndex_.clear();
    scanContacts();
    sweepProjectiles();
    diffAndDeliver();
}

// ------------------------------------------------------------------------ contacts

void PhysicsImpl::noteApproach(ColliderRec* a, ColliderRec* b) {
    if (a == b || (!listens(a) && !listens(b))) return;
    if (a->id > b->id) std::swap(a, b);
    PairKey k{a->id, b->id};
    if (nextApproach_.count(k)) return;
    auto old = approach_.find(k);
    nextApproach_.emplace(k, old != approach_.end() ? old->second : velocityOf(b) - velocityOf(a));
}

PhysicsImpl::Touch* PhysicsImpl::touchFor(ColliderRec* a, ColliderRec* b) {
    if (a == b || ignored(a->id, b->id)) return nullptr;
    noteApproach(a, b);
    if (a->id > b->id) std::swap(a, b);
    auto [it, fresh] = touchIndex_.try_emplace(PairKey{a->id, b->id}, touches_.size());
    if (fresh) {
        Touch& t = touches_.emplace_back();
        t.a = a;
        t.b = b;
        t.trigger = a->isTrigger || b->isTrigger;
    }
    return &touches_[it->second];
}

void PhysicsImpl::addTouch(ColliderRec* a, ColliderRec* b, const glm::vec3& point,
                           glm::vec3 normal) {
    Touch* t = touchFor(a, b);
    if (!t) return;
    if (t->a != a) normal = -normal;
    if (t->count < 4) t->contacts[t->count++] = ContactPoint{point, normal};
}

void PhysicsImpl::scanContacts() {
    int n = dispatcher_.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        PhysObj* o0 = objOf(const_cast<btCollisionObject*>(m->getBody0()));
        PhysObj* o1 = objOf(const_cast<btCollisionObject*>(m->getBody1()));
        if (!o0 || !o1) continue;
        // Without compounds every point of the manifold is the same pair of colliders.
        bool onePair = !o0->compound && !o1->compound;
        Touch* t = nullptr;
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            ColliderRec* a = o0->part(pt.m_index0);
            ColliderRec* b = o1->part(pt.m_index1);
            if (!a || !b) continue;
            if (pt.getDistance() > kTouchDistance) {
                if (!ignored(a->id, b->id)) noteApproach(a, b);
                continue;
            }
            if (!onePair || !t) t = touchFor(a, b);
            if (!t) continue;
            glm::vec3 nrm = toGlm(pt.m_normalWorldOnB);  // from b towards a
            if (t->a != a) nrm = -nrm;
            glm::vec3 p = toGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            if (t->count < 4) t->contacts[t->count++] = ContactPoint{p, nrm};
        }
    }
}

void PhysicsImpl::sweepProjectiles() {
    std::vector<QueryHit> hits;
    for (size_t i = 0; i < projectiles_.size(); ++i) {
        SweptProjectile* sp = projectiles_[i];
        Rigidbody* rb = sp->GetComponent<Rigidbody>();
        if (!rb || !rb->obj_ || !rb->obj_->inWorld || rb->phys_ != this) continue;
        PhysObj* body = rb->obj_;
        // The projectile's own collider: a solid part, or a trigger riding on it.
        ColliderRec* self = body->parts.empty() ? nullptr : body->parts[0];
        if (!self)
            for (auto& r : colliders_)
                if (r->rb == rb && r->home) {
                    self = r.get();
                    break;
                }
        if (!self) continue;
        glm::vec3 from = body->prePos;
        glm::vec3 to = toGlm(body->body()->getWorldTransform().getOrigin());
        glm::vec3 d = to - from;
        if (glm::dot(d, d) < 1e-10f) continue;
        float radius = sp->radius;
        if (radius < 0.f) {
            btVector3 mn, mx;
            self->shape->getAabb(btTransform::getIdentity(), mn, mx);
            radius = 0.5f * minOf(toGlm(mx - mn));
        }
        btSphereShape sphere(std::max(radius, kMinSize));
        QueryFilter f;
        f.triggers = true;
        f.self = self->home;
        f.selfRec = self;
        f.pairRules = true;
        hits.clear();
        sweepAll(sphere, from, to, f, hits);
        std::sort(hits.begin(), hits.end(),
                  [](const QueryHit& a, const QueryHit& b) { return a.fraction < b.fraction; });
        for (const QueryHit& h : hits) {
            if (h.rec == self || h.rec->rb == rb) continue;
            // The normal of the struck surface points back at the projectile.
            addTouch(self, h.rec, h.point, h.normal);
            if (!h.rec->isTrigger && !self->isTrigger) break;  // a solid hit stops it
        }
    }
}

bool PhysicsImpl::listens(ColliderRec* r) {
    if (r->listenStep == uint64_t(steps_)) return r->listens;
    r->listenStep = uint64_t(steps_);
    GameObject* go = r->collider->gameObject();
    GameObject* bodyGo = r->rb ? r->rb->gameObject() : nullptr;
    r->listens = hasListener(go) || (bodyGo && bodyGo != go && hasListener(bodyGo));
    return r->listens;
}

glm::vec3 PhysicsImpl::velocityOf(const ColliderRec* r) const {
    const PhysObj* o = r->home;
    if (!o) return glm::vec3(0.f);
    if (o->kind == ObjKind::Body && o->co)
        return o->dynamic ? o->preVel : toGlm(o->body()->getLinearVelocity());
    if (o->kind == ObjKind::Controller)
        return static_cast<const CharacterController*>(r->collider)->velocity();
    if (o->kind == ObjKind::Trigger && o->rb && o->rb->obj_ && o->rb->obj_->co)
        return o->rb->obj_->preVel;
    return glm::vec3(0.f);
}

void PhysicsImpl::diffAndDeliver() {
    std::vector<Event> events;
    std::unordered_map<PairKey, PairState, PairKeyHash> next;
    next.reserve(touches_.size());
    for (const Touch& t : touches_) {
        PairKey k{t.a->id, t.b->id};
        auto old = pairs_.find(k);
        bool entering = old == pairs_.end() || old->second.trigger != t.trigger;
        if (!entering) {
            next.emplace(k, std::move(old->second));
            pairs_.erase(old);
        } else {
            next.emplace(k, PairState{Ref<Collider>(t.a->collider), Ref<Collider>(t.b->collider),
                                      Ref<Rigidbody>(t.a->rb), Ref<Rigidbody>(t.b->rb), t.trigger});
        }
        if (!listens(t.a) && !listens(t.b)) continue;
        Event e;
        e.type = entering ? EventType::Enter : EventType::Stay;
        e.trigger = t.trigger;
        e.a = Ref<Collider>(t.a->collider);
        e.b = Ref<Collider>(t.b->collider);
        e.rbA = Ref<Rigidbody>(t.a->rb);
        e.rbB = Ref<Rigidbody>(t.b->rb);
        if (!t.trigger) {
            auto seen = nextApproach_.find(k);
            e.relVel = entering && seen != nextApproach_.end() ? seen->second
                                                               : velocityOf(t.b) - velocityOf(t.a);
            e.count = t.count;
            std::copy(t.contacts, t.contacts + t.count, e.contacts);
        }
        events.push_back(std::move(e));
    }
    // What is left touched last step and not now.
    for (auto& [k, s] : pairs_) {
        Event e;
        e.type = EventType::Exit;
        e.trigger = s.trigger;
        e.a = s.a;
        e.b = s.b;
        e.rbA = s.rbA;
        e.rbB = s.rbB;
        events.push_back(std::move(e));
    }
    pairs_ = std::move(next);
    approach_.swap(nextApproach_);
    nextApproach_.clear();
    for (const Event& e : events) deliver(e);
}

void PhysicsImpl::endPairsOf(uint64_t id, std::vector<Event>& out) {
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        if (it->first.a != id && it->first.b != id) {
            ++it;
            continue;
        }
        Event e;
        e.type = EventType::Exit;
        e.trigger = it->second.trigger;
        e.a = it->second.a;
        e.b = it->second.b;
        e.rbA = it->second.rbA;
        e.rbB = it->second.rbB;
        out.push_back(std::move(e));
        it = pairs_.erase(it);
    }
}

void PhysicsImpl::deliver(const Event& e) {
    deliverSide(e, false);
    deliverSide(e, true);
}

void PhysicsImpl::deliverSide(const Event& e, bool sideB) {
    const Ref<Collider>& selfRef = sideB ? e.b : e.a;
    const Ref<Collider>& otherRef = sideB ? e.a : e.b;
    Collider* self = selfRef.get();
    Collider* other = otherRef.get();
    if (!self || !other) return;
    // Enter and stay only while both are still in the simulation.
    if (e.type != EventType::Exit && (!self->rec_ || !other->rec_)) return;
    std::vector<Ref<Behaviour>> to;
    gather(self->gameObject(), to);
    Rigidbody* selfRb = (sideB ? e.rbB : e.rbA).get();
    if (selfRb && selfRb->gameObject() != self->gameObject()) gather(selfRb->gameObject(), to);
    if (to.empty()) return;

    if (e.trigger) {
        for (const Ref<Behaviour>& r : to) {
            Behaviour* b = r.get();
            Collider* o = otherRef.get();
            if (!o) return;
            if (!canReceive(b)) continue;
            switch (e.type) {
                case EventType::Enter:
                    b->OnTriggerEnter(o);
                    break;
                case EventType::Stay:
                    b->OnTriggerStay(o);
                    break;
                case EventType::Exit:
                    b->OnTriggerExit(o);
                    break;
            }
        }
        return;
    }
    Rigidbody* otherRb = (sideB ? e.rbA : e.rbB).get();
    Collision c;
    c.collider = other;
    c.rigidbody = otherRb;
    c.gameObject = otherRb ? otherRb->gameObject() : other->gameObject();
    c.transform = c.gameObject->transform();
    float sign = sideB ? -1.f : 1.f;
    c.relativeVelocity = e.relVel * sign;
    c.contacts.reserve(size_t(e.count));
    for (int i = 0; i < e.count; ++i)
        c.contacts.push_back(ContactPoint{e.contacts[i].point, e.contacts[i].normal * sign});
    for (const Ref<Behaviour>& r : to) {
        Behaviour* b = r.get();
        if (!otherRef.get() || (otherRb && !(sideB ? e.rbA : e.rbB).get())) return;
        if (!canReceive(b)) continue;
        switch (e.type) {
            case EventType::Enter:
                b->OnCollisionEnter(c);
                break;
            case EventType::Stay:
                b->OnCollisionStay(c);
                break;
            case EventType::Exit:
                b->OnCollisionExit(c);
                break;
        }
    }
}

void PhysicsImpl::sceneUnloading() {
    // The scene's objects go away without exit call-backs; survivors keep their contacts.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Collider* a = it->second.a.get();
        Collider* b = it->second.b.get();
        bool keep = a && b && a->gameObject()->scene() == kPersistentScene &&
                    b->gameObject()->scene() == kPersistentScene;
        it = keep ? std::next(it) : pairs_.erase(it);
    }
}

// ------------------------------------------------------------------------ queries

bool PhysicsImpl::accept(const ColliderRec* r, const QueryFilter& f) const {
    if (!r || !r->home) return false;
    if (r->isTrigger ? !f.triggers : !f.solids) return false;
    const Collider* c = r->collider;
    int layer = c->gameObject()->layer;
    if (layer < 0 || layer > 31 || !((1u << unsigned(layer)) & unsigned(f.layerMask))) return false;
    if (f.skipDynamic && r->home->dynamic) return false;
    if (f.self) {
        if (r->home == f.self) return false;
        if (f.pairRules && !shouldPair(*f.self, *r->home)) return false;
    }
    if (f.selfRec && ignored(f.selfRec->id, r->id)) return false;
    if (f.skipTree && c->transform()->IsChildOf(f.skipTree)) return false;
    return true;
}

bool PhysicsImpl::rayClosest(const glm::vec3& from, const glm::vec3& to, const QueryFilter& f,
                             QueryHit& out) const {
    RayCallback cb(*this, f, toBt(from), toBt(to), nullptr);
    world_.rayTest(cb.from, cb.to, cb);
    if (!cb.best.rec) return false;
    out = cb.best;
    return true;
}

void PhysicsImpl::rayAll(const glm::vec3& from, const glm::vec3& to, const QueryFilter& f,
                         std::vector<QueryHit>& out) const {
    RayCallback cb(*this, f, toBt(from), toBt(to), &out);
    world_.rayTest(cb.from, cb.to, cb);
}

bool PhysicsImpl::sweepClosest(const btConvexShape& shape, const glm::vec3& from,
                               const glm::vec3& to, const QueryFilter& f, QueryHit& out) const {
    if (from == to) return false;
    SweepCallback cb(*this, f, nullptr);
    btTransform a(btQuaternion::getIdentity(), toBt(from));
    btTransform b(btQuaternion::getIdentity(), toBt(to));
    world_.convexSweepTest(&shape, a, b, cb);
    if (!cb.any) return false;
    out = cb.best;
    return true;
}

void PhysicsImpl::sweepAll(const btConvexShape& shape, const glm::vec3& from, const glm::vec3& to,
                           const QueryFilter& f, std::vector<QueryHit>& out) const {
    if (from == to) return;
    SweepCallback cb(*this, f, &out);
    btTransform a(btQuaternion::getIdentity(), toBt(from));
    btTransform b(btQuaternion::getIdentity(), toBt(to));
    world_.convexSweepTest(&shape, a, b, cb);
}

void PhysicsImpl::overlap(const btCollisionShape& shape, const glm::vec3& pos, const QueryFilter& f,
                          std::vector<ColliderRec*>& out, glm::vec3* push) const {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(pos)));
    OverlapCallback cb(*this, f, &probe, out);
    const_cast<btDiscreteDynamicsWorld&>(world_).contactTest(&probe, cb);
    if (push) {
        *push = glm::vec3(0.f);
        for (const glm::vec3& p : cb.pushes) *push += p;
    }
}

void PhysicsImpl::controllerMoved(ColliderRec* r) {
    if (!r->home) return;
    std::vector<PhysObj*> rescaled;
    syncObj(r->home, rescaled);
    if (!rescaled.empty()) requeue(r);
}

glm::vec3 PhysicsImpl::controllerPenetration(ColliderRec* r, const glm::vec3& pos) const {
    if (!r->home) return glm::vec3(0.f);
    QueryFilter f;
    f.self = r->home;
    f.selfRec = r;
    f.skipDynamic = true;  // bodies do not shove the character
    f.skipTree = r->collider->transform();
    std::vector<ColliderRec*> hits;
    glm::vec3 push(0.f);
    overlap(*r->shape, pos, f, hits, &push);
    return push;
}

}  // namespace eng::detail
