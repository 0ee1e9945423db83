// The physics service's contact tracking: the touching pairs of each step (from Bullet's
// manifolds and the projectile sweeps), their entering, staying and leaving, and the
// call-backs that report them.
#include <algorithm>

#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SweptProjectile.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace eng::detail {

namespace {

// Contact points further apart than this do not count as touching.
constexpr float kTouchDistance = 0.01f;

// Asked again right before each call, because an earlier call-back for the same event may have
// destroyed or deactivated the receiver since gather listed it.
bool canReceive(const Behaviour* b) {
    return b && !b->destroyPending() && b->gameObject()->activeInHierarchy() &&
           !b->gameObject()->destroyPending();
}

// The behaviours of an object that override a call-back named by bits, in their order. The
// rest (the physics components among them) have nothing to hear.
void gather(GameObject* go, uint32_t bits, std::vector<Ref<Behaviour>>& out) {
    if (!go || !go->activeInHierarchy() || go->destroyPending()) return;
    go->forEachComponent([&](Component* c) {
        if (Behaviour* b = asBehaviour(c); b && (b->callbackBits() & bits)) out.emplace_back(b);
    });
}

// Either kind of call-back counts here, unlike in gather, because the answer only decides whether
// a pair is worth an event at all.
bool hasListener(GameObject* go) {
    if (!go || !go->activeInHierarchy() || go->destroyPending()) return false;
    bool found = false;
    go->forEachComponent([&](Component* c) {
        if (Behaviour* b = asBehaviour(c); b && (b->callbackBits() & (kCbCollision | kCbTrigger)))
            found = true;
    });
    return found;
}

}  // namespace

// ------------------------------------------------------------------------ contacts

void ContactTracker::beginStep(long step) {
    // Starts an empty list of touches, which scanManifolds and addTouch fill and finishStep
    // compares with pairs_. The list and its index are cleared together, since the index holds
    // positions in the list. pairs_ and approach_ carry over from the last step.
    step_ = step;
    touches_.clear();
    touchIndex_.clear();
}

// Remembers the relative velocity from the first step in which a pair came near, for finishStep to
// report on entering. The value is copied from approach_ to nextApproach_ while the pair stays
// near; one step without a note drops it, and the next approach is measured afresh. Ordering by id
// gives each pair one key and fixes the sign as b minus a.
void ContactTracker::noteApproach(ColliderRec* a, ColliderRec* b) {
    if (a == b || (!listens(a) && !listens(b))) return;
    if (a->id > b->id) std::swap(a, b);
    PairKey k{a->id, b->id};
    if (nextApproach_.count(k)) return;
    auto old = approach_.find(k);
    nextApproach_.emplace(
        k, old != approach_.end() ? old->second : im_.velocityOf(b) - im_.velocityOf(a));
}

// Finds or creates the step's single entry for a pair, whichever way round it is given, or returns
// null for an ignored pair. The lower id becomes t.a, so callers must compare t->a with their own
// a before storing a normal. The pointer lasts only until the next new touch, which may move the
// vector's storage.
ContactTracker::Touch* ContactTracker::touchFor(ColliderRec* a, ColliderRec* b) {
    if (a == b || im_.ignored(a->id, b->id)) return nullptr;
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

void ContactTracker::addTouch(ColliderRec* a, ColliderRec* b, const glm::vec3& point,
                              glm::vec3 normal) {
    Touch* t = touchFor(a, b);
    if (!t) return;
    // Normals are stored pointing from t.b towards t.a, so one given for the opposite order is
    // flipped.
    if (t->a != a) normal = -normal;
    if (t->count < 4) t->contacts[t->count++] = ContactPoint{point, normal};
}

void ContactTracker::scanManifolds(btCollisionDispatcher& dispatcher) {
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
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
            // Bullet also keeps points that are close but still apart. A gap of 0.03 only records
            // the approach speed, while 0.005 or a negative, overlapping distance goes on to
            // become a touch.
            if (pt.getDistance() > kTouchDistance) {
                if (!im_.ignored(a->id, b->id)) noteApproach(a, b);
                continue;
            }
            // With compounds each point can belong to another pair, so the entry is looked up
            // every time; otherwise the first one found serves the whole manifold.
            if (!onePair || !t) t = touchFor(a, b);
            if (!t) continue;
            glm::vec3 nrm = toGlm(pt.m_normalWorldOnB);  // from b towards a
            if (t->a != a) nrm = -nrm;
            glm::vec3 p = toGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
            if (t->count < 4) t->contacts[t->count++] = ContactPoint{p, nrm};
        }
    }
}

// Sweeps a sphere along the path each projectile covered, from prePos to its present centre of
// mass, so thin colliders crossed within one step still count as touched. The results go through
// addTouch and merge with any manifold touch of the same pair.
void PhysicsImpl::sweepProjectiles() {
    std::vector<QueryHit> hits;
    for (size_t i = 0; i < projectiles_.size(); ++i) {
        SweptProjectile* sp = projectiles_[i];
        Rigidbody* rb = sp->GetComponent<Rigidbody>();
        PhysObj* body = rb ? rb->physicsObject() : nullptr;
        if (!body || !body->inWorld || rb->physics() != this) continue;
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
        // The limit is on the squared length, so moves shorter than 1e-5 are skipped.
        if (glm::dot(d, d) < 1e-10f) continue;
        float radius = sp->radius;
        // A negative radius asks for one taken from the collider: half the smallest extent of its
        // bounds.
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
        std::sort(hits.begin(), hits.end(), [](const QueryHit& a, const QueryHit& b) {
            if (a.fraction != b.fraction) return a.fraction < b.fraction;
            return a.rec->id < b.rec->id;
        });
        // Nearest first, so a solid projectile touches what lies before the first solid hit and
        // nothing sorted after it. With a trigger at 0.3, a wall at 0.5 and a trigger at 0.8, the
        // first two are noted. A trigger projectile goes on through all of them.
        for (const QueryHit& h : hits) {
            if (h.rec == self || h.rec->rb == rb) continue;
            // The normal of the struck surface points back at the projectile.
            contacts_.addTouch(self, h.rec, h.point, h.normal);
            if (!h.rec->isTrigger && !self->isTrigger) break;  // a solid hit stops it
        }
    }
}

// The answer is worked out once per step and cached on the record, as a collider may appear in
// many pairs. Behaviours on the body's object count too, because deliverSide calls them as well.
bool ContactTracker::listens(ColliderRec* r) {
    if (r->listenStep == uint64_t(step_)) return r->listens;
    r->listenStep = uint64_t(step_);
    GameObject* go = r->collider->gameObject();
    GameObject* bodyGo = r->rb ? r->rb->gameObject() : nullptr;
    r->listens = hasListener(go) || (bodyGo && bodyGo != go && hasListener(bodyGo));
    return r->listens;
}

// Linear velocity only; spin adds nothing. A dynamic body gives preVel rather than its present
// velocity, and a collider with no home or a static one counts as still.
glm::vec3 PhysicsImpl::velocityOf(const ColliderRec* r) const {
    const PhysObj* o = r->home;
    if (!o) return glm::vec3(0.f);
    if (o->kind == ObjKind::Body && o->co)
        return o->dynamic ? o->preVel : toGlm(o->body()->getLinearVelocity());
    if (o->kind == ObjKind::Controller)
        return static_cast<const CharacterController*>(r->collider)->velocity();
    if (o->kind == ObjKind::Trigger && o->rb && o->rb->physicsObject() &&
        o->rb->physicsObject()->co)
        return o->rb->physicsObject()->preVel;
    return glm::vec3(0.f);
}

// Sorts this step's touches into entering and staying by looking them up in pairs_. Staying pairs
// are moved out to next, so whatever remains in pairs_ has ended.
void ContactTracker::finishStep() {
    std::vector<Event> events;
    std::unordered_map<PairKey, PairState, PairKeyHash> next;
    next.reserve(touches_.size());
    for (const Touch& t : touches_) {
        PairKey k{t.a->id, t.b->id};
        auto old = pairs_.find(k);
        // A pair that switched between solid and trigger enters anew. Its old entry stays in
        // pairs_ and so also yields an exit of the old kind, sent after the enter.
        bool entering = old == pairs_.end() || old->second.trigger != t.trigger;
        if (!entering) {
            next.emplace(k, std::move(old->second));
            pairs_.erase(old);
        } else {
            next.emplace(k, PairState{Ref<Collider>(t.a->collider), Ref<Collider>(t.b->collider),
                                      Ref<Rigidbody>(t.a->rb), Ref<Rigidbody>(t.b->rb), t.trigger});
        }
        // The pair is already saved in next, so a listener added during a contact hears stay, not
        // a late enter.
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
            e.relVel = entering && seen != nextApproach_.end()
                           ? seen->second
                           : im_.velocityOf(t.b) - im_.velocityOf(t.a);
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
    // Delivered last, from a local list, so that call-backs which change the tracker find its maps
    // already up to date and not being walked.
    for (const Event& e : events) deliver(e);
}

// Forgets the pairs of one collider and returns their exits instead of delivering them, so no
// call-back runs while pairs_ is being walked.
std::vector<ContactTracker::Event> ContactTracker::endPairsOf(uint64_t id) {
    std::vector<Event> out;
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
    return out;
}

void ContactTracker::deliver(const Event& e) {
    deliverSide(e, false);
    deliverSide(e, true);
}

void ContactTracker::deliverSide(const Event& e, bool sideB) {
    const Ref<Collider>& selfRef = sideB ? e.b : e.a;
    const Ref<Collider>& otherRef = sideB ? e.a : e.b;
    Collider* self = selfRef.get();
    Collider* other = otherRef.get();
    if (!self || !other) return;
    // Enter and stay only while both are still in the simulation.
    if (e.type != EventType::Exit && (!self->record() || !other->record())) return;
    std::vector<Ref<Behaviour>> to;
    const uint32_t bits = e.trigger ? kCbTrigger : kCbCollision;
    gather(self->gameObject(), bits, to);
    // The body's object hears its child colliders' contacts too; when both are the same object, a
    // second gather would call each behaviour twice.
    Rigidbody* selfRb = (sideB ? e.rbB : e.rbA).get();
    if (selfRb && selfRb->gameObject() != self->gameObject())
        gather(selfRb->gameObject(), bits, to);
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
    // Event values are seen from side A: relVel is B minus A and normals point towards A. Negating
    // them for side B gives each side the other's velocity relative to itself. If A rests and B
    // falls at (0, -5, 0), A hears (0, -5, 0) and B hears (0, 5, 0).
    float sign = sideB ? -1.f : 1.f;
    c.relativeVelocity = e.relVel * sign;
    c.contacts.reserve(size_t(e.count));
    for (int i = 0; i < e.count; ++i)
        c.contacts.push_back(ContactPoint{e.contacts[i].point, e.contacts[i].normal * sign});
    for (const Ref<Behaviour>& r : to) {
        Behaviour* b = r.get();
        // The Collision holds plain pointers, so delivery stops once a call-back has destroyed the
        // other collider or its body.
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

void ContactTracker::sceneUnloading() {
    // The scene's objects go away without exit call-backs; survivors keep their contacts.
    for (auto it = pairs_.begin(); it != pairs_.end();) {
        Collider* a = it->second.a.get();
        Collider* b = it->second.b.get();
        // Both colliders must be persistent: a pair with one side in the leaving scene is dropped
        // as well.
        bool keep = a && b && a->gameObject()->scene() == kPersistentScene &&
                    b->gameObject()->scene() == kPersistentScene;
        it = keep ? std::next(it) : pairs_.erase(it);
    }
}

}  // namespace eng::detail
