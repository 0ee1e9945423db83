#pragma once
// Private to the physics service: the Bullet objects behind colliders, bodies and controllers,
// the contact bookkeeping and the queries. Only the physics sources include this header.
// PhysicsImpl.cpp holds the registry and the step, PhysicsShapes the shape building,
// PhysicsBodies.cpp the body building and moving, PhysicsContacts.cpp the ContactTracker (the
// touching pairs and their call-backs), PhysicsQueries.cpp the queries.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/scene/Ref.h"

namespace eng {

class CharacterController;
class GameObject;
class Rigidbody;
class SweptProjectile;
class Transform;

namespace detail {

inline btVector3 toBt(const glm::vec3& v) {
    return btVector3(v.x, v.y, v.z);
}
inline glm::vec3 toGlm(const btVector3& v) {
    return glm::vec3(v.x(), v.y(), v.z());
}
inline btQuaternion toBt(const glm::quat& q) {
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline glm::quat toGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

// Smallest half size of a shape; keeps Bullet away from degenerate shapes.
constexpr float kMinSize = 1e-3f;

inline float maxOf(const glm::vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}
inline float minOf(const glm::vec3& v) {
    return std::min(v.x, std::min(v.y, v.z));
}

// What a simulated object stands for.
enum class ObjKind {
    Static,      // one collider without a rigid body (moved only when its transform moves)
    Trigger,     // one trigger collider, following its transform
    Body,        // a rigid body with every non-trigger collider it carries
    Controller,  // a character controller's capsule
};

struct PhysObj;

// The physics side of one enabled collider.
struct ColliderRec {
    Collider* collider = nullptr;
    uint64_t id = 0;  // the collider's instance id (pair keys)
    size_t slot = 0;  // index in PhysicsImpl::colliders_
    std::unique_ptr<btCollisionShape> shape;
    float volume = 0.f;
    PhysObj* home = nullptr;  // the simulated object that carries the shape
    Rigidbody* rb = nullptr;  // the rigid body it moves with, when placed
    bool isTrigger = false;
    bool controller = false;
    bool pending = false;                // waits for placement
    btTransform rel;                     // body parts: pose in the body's frame
    uint64_t listenStep = ~uint64_t(0);  // step of the cached listener answer
    bool listens = false;
};

// One object in the Bullet world.
struct PhysObj {
    ObjKind kind = ObjKind::Static;
    size_t slot = 0;                                  // index in PhysicsImpl::objs_
    std::unique_ptr<btCollisionObject> co;            // a btRigidBody for bodies
    std::unique_ptr<btCompoundShape> compound;        // bodies whose parts need one
    std::vector<ColliderRec*> parts;                  // compound child order
    std::vector<ColliderRec*> riders;                 // bodies: the triggers riding on them
    Rigidbody* rb = nullptr;                          // the body (also for triggers that ride one)
    Transform* follow = nullptr;                      // transform whose pose drives the object
    btTransform offset = btTransform::getIdentity();  // from the follow pose to the Bullet pose
    glm::vec3 lastPos{0.f};
    glm::quat lastRot{1.f, 0.f, 0.f, 0.f};
    glm::vec3 lastScale{1.f};
    uint64_t seen = ~0ull;  // follow->changeCount() when lastPos, lastRot and lastScale were read
    glm::vec3 preVel{0.f};  // dynamic bodies: velocity and centre before the step
    glm::vec3 prePos{0.f};
    bool inWorld = false;
    bool dirty = false;       // bodies: rebuild before the next step or query
    bool dynamic = false;     // a simulated, non-kinematic body
    bool mover = false;       // has a rigid body or is a controller
    bool detect = true;       // the body's detectCollisions
    bool childParts = false;  // some part sits on a child object
    uint32_t gridSlot = ~0u;  // its entry in the ray grid

    btRigidBody* body() const {
        return kind == ObjKind::Body ? static_cast<btRigidBody*>(co.get()) : nullptr;
    }
    // The part a contact or hit refers to (child index for compounds).
    ColliderRec* part(int index) const {
        if (parts.empty()) return nullptr;
        if (compound && index >= 0 && size_t(index) < parts.size()) return parts[size_t(index)];
        return parts[0];
    }
};

struct PairKey {
    uint64_t a = 0, b = 0;
    bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const {
        return size_t(k.a * 0x9E3779B97F4A7C15ull ^ (k.b + 0x632BE59BD9B4E019ull + (k.a << 6)));
    }
};

inline PairKey keyOf(uint64_t a, uint64_t b) {
    return a < b ? PairKey{a, b} : PairKey{b, a};
}

// The simulated object behind a Bullet object or broadphase proxy.
inline const PhysObj* objOf(const btCollisionObject* co) {
    return co ? static_cast<const PhysObj*>(co->getUserPointer()) : nullptr;
}
inline PhysObj* objOf(btCollisionObject* co) {
    return co ? static_cast<PhysObj*>(co->getUserPointer()) : nullptr;
}
inline const PhysObj* objOf(const btBroadphaseProxy* p) {
    return objOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

// Which colliders a query sees.
struct QueryFilter {
    int layerMask = -1;
    bool triggers = false;
    bool solids = true;
    bool skipDynamic = false;              // leave out dynamic bodies
    const PhysObj* self = nullptr;         // the asking object: never seen
    const ColliderRec* selfRec = nullptr;  // collider whose ignore list applies
    bool pairRules = false;                // only what self would touch in the simulation
    const Transform* skipTree = nullptr;   // colliders at or below this transform are unseen
    const glm::vec3* facing = nullptr;     // sweeps: only surfaces that face the motion
};

// A hit of a query before it becomes a RaycastHit.
struct QueryHit {
    ColliderRec* rec = nullptr;
    float fraction = 1.f;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
};

class PhysicsImpl;

// Bullet's broadphase keeps a tree of boxes that moved lately and a tree of boxes at rest, and
// each step searches the first against both for new pairs. A pair is only ever wanted when
// one side is a trigger or a simulated body, so every other object (static colliders,
// kinematic bodies, character capsules) is kept in the tree at rest even while it moves: the
// search then walks the few triggers and simulated bodies instead of every projectile.
class PairSearchBroadphase : public btDbvtBroadphase {
  public:
    // True for objects that are never on the searching side of a wanted pair.
    static bool staysAtRest(const btBroadphaseProxy* proxy);
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;

  private:
    // The stage lists, as Bullet keeps them.
    void unlink(btDbvtProxy* p);
    void link(btDbvtProxy* p);
};

// The broadphase's boxes sorted into cells on the ground plane, for the many short rays of a
// step (every projectile casts one): such a ray looks at the boxes of the few cells it crosses
// instead of walking Bullet's trees from their roots, and the objects whose box it crosses
// get the same exact test as before. Built once enough rays have come; from then on kept up
// to date one object at a time: objects coming and going are put in and taken out, and a box
// that may have changed is read again before the next ray.
struct RayGrid {
    static constexpr uint32_t kNone = ~0u;
    struct Entry {
        PhysObj* obj = nullptr;                // null: a free slot
        btVector3 mn{0, 0, 0}, mx{-1, 0, 0};   // the broadphase box when last read
        int x0 = 0, x1 = -1, z0 = 0, z1 = -1;  // cells it sits in (none when x1 < x0)
        bool wide = false;                     // in the list every ray looks at instead
        bool dirty = false;                    // its box is read again before the next ray
        uint32_t seen = 0;                     // the last ray that looked at it
    };
    std::vector<Entry> entries;
    std::vector<uint32_t> freeSlots;
    std::vector<std::vector<uint32_t>> cells;  // entry indices per cell
    std::vector<uint32_t> wide;                // entries wider than a few cells
    std::vector<uint32_t> dirty;               // entries to read again
    float x0 = 0.f, z0 = 0.f, invCell = 0.f;
    int nx = 0, nz = 0;
    uint32_t ray = 0;
    bool built = false;
    int raysSinceChange = 0;  // rays since the grid was dropped (it is built after enough)
    size_t builtWith = 0;     // entries of the last build
    size_t addedSince = 0;    // entries put in since

    // Throws the grid away: built again from scratch once enough rays have come.
    void drop() {
        for (const Entry& e : entries)
            if (e.obj) e.obj->gridSlot = kNone;
        entries.clear();
        freeSlots.clear();
        wide.clear();
        dirty.clear();
        cells.clear();
        built = false;
        raysSinceChange = 0;
    }
};

// The touching pairs of each step (from Bullet's manifolds and the projectile sweeps), their
// entering, staying and leaving, and the call-backs that report them, in a fixed order.
class ContactTracker {
  public:
    enum class EventType { Enter, Stay, Exit };
    struct Event {
        EventType type = EventType::Enter;
        bool trigger = false;
        Ref<Collider> a, b;
        Ref<Rigidbody> rbA, rbB;
        glm::vec3 relVel{0.f};  // velocity of b relative to a
        int count = 0;
        ContactPoint contacts[4];
    };

    explicit ContactTracker(const PhysicsImpl& physics) : im_(physics) {}

    // Starts collecting the touches of a step.
    void beginStep(long step);
    // Collects the touches in Bullet's contact manifolds.
    void scanManifolds(btCollisionDispatcher& dispatcher);
    // Adds a touch found another way (a swept projectile); normal points from b towards a.
    void addTouch(ColliderRec* a, ColliderRec* b, const glm::vec3& point, glm::vec3 normal);
    // Compares the step's touches with the last step's and delivers enter, stay and exit.
    void finishStep();
    // Ends every pair of a collider that leaves: their exit events, to deliver once it is
    // unregistered.
    std::vector<Event> endPairsOf(uint64_t id);
    void deliver(const Event& e);
    // Forgets the pairs that involve the scene going away (no exit call-backs).
    void sceneUnloading();
    // Collider pairs touching after the last step.
    size_t pairCount() const { return pairs_.size(); }

  private:
    struct Touch {
        ColliderRec* a = nullptr;  // a->id < b->id
        ColliderRec* b = nullptr;
        bool trigger = false;
        int count = 0;
        ContactPoint contacts[4];  // normals point from b towards a
    };
    struct PairState {
        Ref<Collider> a, b;
        Ref<Rigidbody> rbA, rbB;
        bool trigger = false;
    };

    Touch* touchFor(ColliderRec* a, ColliderRec* b);
    void noteApproach(ColliderRec* a, ColliderRec* b);
    bool listens(ColliderRec* r);
    void deliverSide(const Event& e, bool sideB);

    const PhysicsImpl& im_;
    long step_ = 0;
    std::unordered_map<PairKey, PairState, PairKeyHash> pairs_;
    std::vector<Touch> touches_;  // scratch of one step
    std::unordered_map<PairKey, size_t, PairKeyHash> touchIndex_;
    // Relative velocity of each pair as Bullet first saw it close by: a contact slows the
    // bodies a step before they touch, and the call-backs want the speed of the impact.
    std::unordered_map<PairKey, glm::vec3, PairKeyHash> approach_;
    std::unordered_map<PairKey, glm::vec3, PairKeyHash> nextApproach_;
};

class PhysicsImpl {
  public:
    PhysicsImpl();
    ~PhysicsImpl();
    PhysicsImpl(const PhysicsImpl&) = delete;
    PhysicsImpl& operator=(const PhysicsImpl&) = delete;

    // --- components ---
    void colliderEnabled(Collider* c);
    void colliderDisabled(Collider* c);
    void colliderChanged(Collider* c);
    void bodyEnabled(Rigidbody* rb);
    void bodyDisabled(Rigidbody* rb);
    // Mass, kinematic flag, detection: the body is rebuilt before the next step or query.
    void bodyChanged(Rigidbody* rb);
    // Damping, gravity, rotation freeze: applied at once.
    void bodySettingsChanged(Rigidbody* rb);
    void projectileEnabled(SweptProjectile* p);
    void projectileDisabled(SweptProjectile* p);

    // --- stepping ---
    // Places waiting colliders and rebuilds changed bodies.
    void flush();
    // Pushes moved transforms into the simulation.
    void syncTransforms();
    void step(float dt);
    void sceneUnloading();
    // Flush, plus a transform sync when autoSync is on (before every query).
    void prepareQuery();

    glm::vec3 gravity() const { return gravity_; }
    void setGravity(const glm::vec3& g);
    bool autoSync = false;
    long steps() const { return steps_; }
    size_t objectCount() const;
    size_t pairCount() const { return contacts_.pairCount(); }

    // --- ignoring ---
    void setIgnore(const Collider* a, const Collider* b, bool ignore);
    bool ignored(uint64_t a, uint64_t b) const;

    // --- queries ---
    bool accept(const ColliderRec* r, const QueryFilter& f) const;
    bool rayClosest(const glm::vec3& from, const glm::vec3& to, const QueryFilter& f,
                    QueryHit& out) const;
    void rayAll(const glm::vec3& from, const glm::vec3& to, const QueryFilter& f,
                std::vector<QueryHit>& out) const;
    bool sweepClosest(const btConvexShape& shape, const glm::vec3& from, const glm::vec3& to,
                      const QueryFilter& f, QueryHit& out) const;
    void sweepAll(const btConvexShape& shape, const glm::vec3& from, const glm::vec3& to,
                  const QueryFilter& f, std::vector<QueryHit>& out) const;
    // Colliders touching a shape at a position; push (when given) gets the deepest
    // penetration of each as the move that would free the shape.
    void overlap(const btCollisionShape& shape, const glm::vec3& pos, const QueryFilter& f,
                 std::vector<ColliderRec*>& out, glm::vec3* push = nullptr) const;

    // --- controllers ---
    // Moves the controller's simulated capsule to where its transform now puts it.
    void controllerMoved(ColliderRec* r);
    // Free of what the capsule at pos overlaps: the move that pushes it out.
    glm::vec3 controllerPenetration(ColliderRec* r, const glm::vec3& pos) const;

    // Velocity of what a collider rides on, just before the last step.
    glm::vec3 velocityOf(const ColliderRec* r) const;

  private:
    struct Filter : btOverlapFilterCallback {
        PhysicsImpl* im = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };
    friend struct Filter;

    bool shouldPair(const PhysObj& a, const PhysObj& b) const;
    void queue(ColliderRec* r);
    void requeue(ColliderRec* r);
    void detach(ColliderRec* r);
    // A trigger placed on a body's object (or below it) rides on the body, and stops riding.
    void ride(ColliderRec* r, Rigidbody* rb);
    void unride(ColliderRec* r);
    // The colliders of a body (its parts when withParts) and its riders, in registration order.
    std::vector<ColliderRec*> ridersOf(PhysObj* body, bool withParts) const;
    void place(ColliderRec* r);
    void buildShape(ColliderRec* r);
    PhysObj* makeObj(ObjKind kind);
    void destroyObj(PhysObj* o);
    void addToWorld(PhysObj* o);
    void removeFromWorld(PhysObj* o);
    void readd(PhysObj* o);
    void markDirty(PhysObj* o);
    void rebuildBody(PhysObj* o);
    void placeSingle(PhysObj* o);
    btTransform poseOf(const PhysObj* o, const glm::vec3& p, const glm::quat& q) const;
    void syncObj(PhysObj* o, std::vector<PhysObj*>& rescaled);
    void syncChildParts(PhysObj* o);
    void applyMoves(PhysObj* o);
    void pullBodies();
    void sweepProjectiles();
    Rigidbody* findBody(const Collider* c) const;
    // The ray grid follows objects into and out of the broadphase and reads moved boxes again.
    void gridAdd(PhysObj* o) const;
    void gridRemove(PhysObj* o) const;
    void gridMoved(PhysObj* o) const;
    void gridRead(uint32_t slot) const;
    void gridPlace(uint32_t slot, bool in) const;
    void updateBox(btCollisionObject* co) {
        world_.updateSingleAabb(co);
        gridMoved(objOf(co));
    }
    // Runs a ray through the grid; false when the ray should walk Bullet's trees instead.
    bool rayByGrid(btCollisionWorld::RayResultCallback& cb, const btVector3& from,
                   const btVector3& to) const;
    void buildRayGrid() const;

    // Bullet's world; the order matters for destruction (the world goes first).
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    PairSearchBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    btCompoundShape emptyShape_{false, 0};
    Filter filter_;

    glm::vec3 gravity_{0.f, -9.81f, 0.f};
    long steps_ = 0;
    std::vector<std::unique_ptr<ColliderRec>> colliders_;
    std::vector<std::unique_ptr<PhysObj>> objs_;
    std::vector<ColliderRec*> pending_;
    std::vector<PhysObj*> dirty_;
    std::vector<SweptProjectile*> projectiles_;
    std::unordered_set<PairKey, PairKeyHash> ignores_;
    ContactTracker contacts_{*this};
    mutable RayGrid rayGrid_;
};

}  // namespace detail
}  // namespace eng
