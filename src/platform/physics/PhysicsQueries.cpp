// The physics service's queries: rays, sweeps and overlaps with the game's filters, and the
// character capsule's checks.
#include <algorithm>
#include <cmath>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/ShapeRaycast.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace eng::detail {

namespace {

// --- query call-backs -------------------------------------------------------------------

bool knownShape(const btCollisionShape* s) {
    // Both ray paths ask this: tryShape answers for shapes that pass and addSingleResult turns
    // them down, so one ray can't record the same shape twice.
    int t = s->getShapeType();
    return t == BOX_SHAPE_PROXYTYPE || t == SPHERE_SHAPE_PROXYTYPE || t == CAPSULE_SHAPE_PROXYTYPE;
}

// Rays test our own shapes exactly while Bullet walks its tree (from needsCollision, which
// then declines); Bullet's iterative test runs only for shapes we do not know.
struct RayCallback : btCollisionWorld::RayResultCallback {
    // World and filter are held by reference and must outlive the call-back.
    const PhysicsImpl& im;
    const QueryFilter& f;
    btVector3 from, to;
    // Null asks for the closest hit only; otherwise each accepted hit is appended here.
    std::vector<QueryHit>* all;
    // Mutable because hits are found inside needsCollision, which Bullet declares const.
    // rayClosest takes a null rec here as no hit.
    mutable QueryHit best;
    RayCallback(const PhysicsImpl& i, const QueryFilter& fl, const btVector3& a, const btVector3& b,
                std::vector<QueryHit>* out)
        : im(i), f(fl), from(a), to(b), all(out) {}

    // Closest mode overwrites best without comparing, so it relies on the test having been limited
    // to m_closestHitFraction. When collecting, the fraction is left alone so that nothing farther
    // along gets cut off.
    void record(ColliderRec* rec, float fraction, const btVector3& normal) const {
        // The hit point comes from the fraction: a ray from x = 0 to x = 10 with fraction 0.25
        // hits at x = 2.5.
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
        // Flagged before the filter is asked; addSingleResult runs the filter for these once
        // Bullet has tested them.
        if (!knownShape(&shape)) {
            unknown = true;
            return;
        }
        if (!im.accept(rec, f)) return;
        ShapeRayHit h;
        bool handled;
        // Collecting looks along the whole ray; closest mode looks no farther than the best hit so
        // far.
        float limit = all ? 1.f : float(m_closestHitFraction);
        if (raycastShape(shape, world, from, to, limit, h, handled))
            record(rec, h.fraction, h.normal);
    }
    bool needsCollision(btBroadphaseProxy* p) const override {
        const auto* co = static_cast<const btCollisionObject*>(p->m_clientObject);
        const PhysObj* o = objOf(co);
        // Cheap rejects for the whole object; the rest of the filter runs per collider, as the
        // parts of one body may differ in layer or trigger flag.
        if (!o || o == f.self || o->parts.empty()) return false;
        const btCollisionShape* shape = co->getCollisionShape();
        bool unknown = false;
        if (shape->isCompound()) {
            const auto* cs = static_cast<const btCompoundShape*>(shape);
            // Child i of the compound belongs to part(i), so both must keep the same order. A
            // child's world pose is the body's pose times the child's own.
            for (int i = 0; i < cs->getNumChildShapes(); ++i)
                tryShape(o->part(i), *cs->getChildShape(i),
                         co->getWorldTransform() * cs->getChildTransform(i), unknown);
        } else {
            tryShape(o->part(-1), *shape, co->getWorldTransform(), unknown);
        }
        // True hands the whole object to Bullet. In a mixed compound Bullet then tests the known
        // children too, and addSingleResult drops those.
        return unknown;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool worldNormal) override {
        const PhysObj* o = objOf(r.m_collisionObject);
        // For a compound Bullet puts the child's index in m_triangleIndex. With no shape info the
        // object is a single shape, which is part(-1).
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* rec = o ? o->part(index) : nullptr;
        // Returning the fraction unchanged lets the search go on as if this hit had not been
        // there.
        if (!rec || knownShape(rec->shape.get()) || !im.accept(rec, f)) return m_closestHitFraction;
        btVector3 n =
            worldNormal ? r.m_hitNormalLocal
                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A zero normal stays zero, as normalizing it would divide by zero.
        if (n.length2() > 0) n.normalize();
        record(rec, float(r.m_hitFraction), n);
        return m_closestHitFraction;
    }
};

// Sweeps leave the geometry to Bullet and only filter and store its results. With a list the
// fraction is never lowered, so hits behind the first are reported as well; without one each
// accepted hit shortens the sweep.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
    const PhysicsImpl& im;
    const QueryFilter& f;
    std::vector<QueryHit>* all;
    QueryHit best;
    bool any = false;
    SweepCallback(const PhysicsImpl& i, const QueryFilter& fl, std::vector<QueryHit>* out)
        : im(i), f(fl), all(out) {}
    // Replaces Bullet's own group and mask test. Only whole objects are turned down here; accept
    // decides per collider later.
    bool needsCollision(btBroadphaseProxy* p) const override {
        const PhysObj* o = objOf(p);
        return o && o != f.self && !o->parts.empty();
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool worldNormal) override {
        const PhysObj* o = objOf(r.m_hitCollisionObject);
        ColliderRec* rec =
            o ? o->part(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1) : nullptr;
        // A refused collider must not shorten the sweep, or it would hide accepted ones behind it.
        if (!im.accept(rec, f)) return m_closestHitFraction;
        btVector3 n = worldNormal ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                        r.m_hitNormalLocal;
        if (n.length2() > 0) n.normalize();
        glm::vec3 gn = toGlm(n);
        // Keeps only surfaces that face against the given direction. With facing (0, -1, 0) a
        // floor normal (0, 1, 0) gives -1 and stays, while a wall normal (1, 0, 0) gives 0 and is
        // dropped.
        if (f.facing && glm::dot(gn, *f.facing) > -1e-4f) return m_closestHitFraction;
        // Bullet gives this point in world space despite the member's name, so it is not
        // transformed.
        QueryHit h{rec, float(r.m_hitFraction), toGlm(r.m_hitPointLocal), gn};
        if (all) {
            all->push_back(h);
            return m_closestHitFraction;
        }
        best = h;
        any = true;
        // Bullet reports nothing beyond this fraction from here on, which is why best can be
        // overwritten without a comparison.
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }
};

// Gathers each touching collider once, together with the push that takes the probe out of it. A
// collider may report several contact points; overlap later sorts and sums what is kept here.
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
        // Bullet may pass the pair in either order, so the probe's side has to be found before the
        // part index and the normal's sign are chosen.
        bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObjectWrapper* other = probeFirst ? w1 : w0;
        const PhysObj* o = objOf(other->getCollisionObject());
        ColliderRec* rec = o ? o->part(probeFirst ? i1 : i0) : nullptr;
        if (!im.accept(rec, f)) return 0;
        // The normal on B points from B towards A; the probe leaves along it when it is A.
        glm::vec3 n = toGlm(cp.m_normalWorldOnB) * (probeFirst ? 1.f : -1.f);
        // Distance is negative when the shapes interpenetrate: -0.2 with normal (0, 1, 0) pushes
        // the probe 0.2 up when it is A and 0.2 down when it is B. A positive distance gives no
        // push, though the collider is still listed.
        glm::vec3 push = n * std::max(0.f, float(-cp.getDistance()));
        auto it = std::find(out.begin(), out.end(), rec);
        if (it == out.end()) {
            out.push_back(rec);
            pushes.push_back(push);
        } else {
            // Only the deepest contact counts. Adding them up would push a box resting on four
            // corners out four times too far.
            glm::vec3& p = pushes[size_t(it - out.begin())];
            if (glm::dot(push, push) > glm::dot(p, p)) p = push;
        }
        return 0;
    }
};

// --- the ray grid -------------------------------------------------------------------------

// Rays cast since the last change of a box before the grid is built (about what one build
// costs in tree walks).
constexpr int kGridAfterRays = 24;
// World units per cell at the start; buildRayGrid doubles it for large fields.
constexpr float kGridCell = 16.f;
constexpr int kGridMaxCells = 1024;
// Boxes wider than this many cells (the ground) sit in the list every ray looks at.
constexpr int kGridWideCells = 8;
// Rays crossing more cells than this (long aiming rays) walk Bullet's trees.
constexpr int kGridRayCells = 9;

// Positions outside the field fall into the edge cells, so boxes and rays out there still meet.
// With origin 0, cells of 16 and n = 4, 40 gives cell 2, -5 gives 0 and 100 gives 3. The negated
// test sends NaN to 0, and comparing as floats keeps huge values out of the int conversion.
int cellOf(float v, float origin, float inv, int n) {
    const float c = std::floor((v - origin) * inv);
    if (!(c >= 0.f)) return 0;
    return c >= float(n - 1) ? n - 1 : int(c);
}

// True when the segment from a to b can touch the box. A hair wider than the box, so that it
// never turns down what Bullet's own test of the box lets through.
bool segmentTouchesBox(const btVector3& a, const btVector3& b, const btVector3& mn,
                       const btVector3& mx) {
    constexpr float kPad = 1e-4f;
    // Most boxes lie off the segment's own box: no division for them.
    for (int i = 0; i < 3; ++i)
        if (std::max(a[i], b[i]) < mn[i] - kPad || std::min(a[i], b[i]) > mx[i] + kPad)
            return false;
    // t0 to t1 is the part of the segment inside all the slabs seen so far. If x leaves 0.4 to 0.6
    // and z needs 0.7 to 0.9, t0 passes t1 and the segment misses.
    float t0 = 0.f, t1 = 1.f;
    for (int i = 0; i < 3; ++i) {
        const float lo = mn[i] - kPad, hi = mx[i] + kPad, d = b[i] - a[i];
        // Nearly parallel to this slab: dividing by d would blow up, so the start point alone
        // decides.
        if (std::fabs(d) < 1e-12f) {
            if (a[i] < lo || a[i] > hi) return false;
            continue;
        }
        float ta = (lo - a[i]) / d, tb = (hi - a[i]) / d;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

// ------------------------------------------------------------------------ ray grid

namespace {

// Gives the box Bullet keeps in its broadphase, the same one its tree walk uses. The cast relies
// on the world having a btDbvtBroadphase. On false mn and mx are left untouched, which gridRead
// needs for its empty box.
bool broadphaseBox(const PhysObj* o, btVector3& mn, btVector3& mx) {
    const auto* proxy = static_cast<const btDbvtProxy*>(o->co->getBroadphaseHandle());
    if (!proxy || !proxy->leaf) return false;
    mn = proxy->m_aabbMin;
    mx = proxy->m_aabbMax;
    return true;
}

}  // namespace

// Puts a slot into, or takes it out of, the lists named by the entry's present wide flag and cell
// range. Taking out needs the same flag and range as when it was put in, so callers change them
// only after removal. An empty range touches no cell.
void PhysicsImpl::gridPlace(uint32_t slot, bool in) const {
    RayGrid& g = rayGrid_;
    RayGrid::Entry& e = g.entries[slot];
    if (e.wide) {
        if (!in) {
            // The last element fills the gap, as the order within a list carries no meaning.
            auto it = std::find(g.wide.begin(), g.wide.end(), slot);
            *it = g.wide.back();
            g.wide.pop_back();
        } else {
            g.wide.push_back(slot);
        }
        return;
    }
    for (int z = e.z0; z <= e.z1; ++z)
        for (int x = e.x0; x <= e.x1; ++x) {
            std::vector<uint32_t>& c = g.cells[size_t(z) * size_t(g.nx) + size_t(x)];
            if (in) {
                c.push_back(slot);
                continue;
            }
            auto it = std::find(c.begin(), c.end(), slot);
            *it = c.back();
            c.pop_back();
        }
}

// Reads an entry's box again and moves it to the cells it now covers.
void PhysicsImpl::gridRead(uint32_t slot) const {
    RayGrid& g = rayGrid_;
    RayGrid::Entry& e = g.entries[slot];
    e.dirty = false;
    btVector3 mn(0, 0, 0), mx(-1, 0, 0);  // no box: in no cell
    broadphaseBox(e.obj, mn, mx);
    // Many marked objects end up with the same box; nothing has to move then.
    if (mn == e.mn && mx == e.mx) return;
    e.mn = mn;
    e.mx = mx;
    int x0 = 0, x1 = -1, z0 = 0, z1 = -1;
    bool wide = false;
    // The empty box is told by its minimum x lying above its maximum; it keeps the range 0 to -1,
    // which covers no cell.
    if (mn.x() <= mx.x()) {
        x0 = cellOf(mn.x(), g.x0, g.invCell, g.nx);
        x1 = cellOf(mx.x(), g.x0, g.invCell, g.nx);
        z0 = cellOf(mn.z(), g.z0, g.invCell, g.nz);
        z1 = cellOf(mx.z(), g.z0, g.invCell, g.nz);
        // The cell count alone is not enough: cellOf clamps, so a huge box reaching past the field
        // may cover few cells. The size test catches it from 8 * 16 = 128 units upwards.
        wide = (x1 - x0 + 1) > kGridWideCells || (z1 - z0 + 1) > kGridWideCells ||
               mx.x() - mn.x() > kGridWideCells * kGridCell ||
               mx.z() - mn.z() > kGridWideCells * kGridCell;
    }
    // Same cells as before. The new box is already stored, so rays test against it even though no
    // list changes.
    if (wide == e.wide && (wide || (x0 == e.x0 && x1 == e.x1 && z0 == e.z0 && z1 == e.z1))) return;
    // Must come before the new range is written, since gridPlace finds the old cells through the
    // entry.
    gridPlace(slot, false);
    e.wide = wide;
    e.x0 = x0;
    e.x1 = x1;
    e.z0 = z0;
    e.z1 = z1;
    gridPlace(slot, true);
}

void PhysicsImpl::gridAdd(PhysObj* o) const {
    RayGrid& g = rayGrid_;
    // Before the grid is built there is nothing to keep up, as buildRayGrid collects the objects
    // itself. An object that holds a slot is already in.
    if (!g.built || o->gridSlot != RayGrid::kNone) return;
    // A field that has grown well past the one the grid was laid out for: lay it out afresh.
    if (++g.addedSince > g.builtWith + 64) {
        g.drop();
        return;
    }
    uint32_t slot;
    if (!g.freeSlots.empty()) {
        // Freed slots are used again, so the other entries keep their indices, which the cells and
        // objects refer to.
        slot = g.freeSlots.back();
        g.freeSlots.pop_back();
    } else {
        slot = uint32_t(g.entries.size());
        g.entries.emplace_back();
    }
    RayGrid::Entry& e = g.entries[slot];
    e = RayGrid::Entry{};  // in no cell until read
    e.obj = o;
    o->gridSlot = slot;
    gridRead(slot);
}

void PhysicsImpl::gridRemove(PhysObj* o) const {
    RayGrid& g = rayGrid_;
    if (o->gridSlot == RayGrid::kNone) return;
    const uint32_t slot = o->gridSlot;
    // Cleared even when no grid is built, so that a later gridAdd does not take the object for one
    // already placed.
    o->gridSlot = RayGrid::kNone;
    if (!g.built) return;
    gridPlace(slot, false);
    RayGrid::Entry& e = g.entries[slot];
    // Left in the list, the slot would be read again after it was freed or given to another
    // object.
    if (e.dirty) std::erase(g.dirty, slot);
    e = RayGrid::Entry{};
    g.freeSlots.push_back(slot);
}

// Only marks the entry; the box is read when the next ray uses the grid. However often an object
// moves between two such rays, it costs one read, and the flag keeps its slot from being listed
// twice.
void PhysicsImpl::gridMoved(PhysObj* o) const {
    RayGrid& g = rayGrid_;
    if (!o || o->gridSlot == RayGrid::kNone || !g.built) return;
    RayGrid::Entry& e = g.entries[o->gridSlot];
    if (e.dirty) return;
    e.dirty = true;
    g.dirty.push_back(o->gridSlot);
}

// Works in two passes: the first measures the field in x and z, the second places the objects
// through gridAdd. Height is ignored, so a cell is a column.
void PhysicsImpl::buildRayGrid() const {
    RayGrid& g = rayGrid_;
    g.drop();
    const btCollisionObjectArray& objects = world_.getCollisionObjectArray();
    float minX = 0.f, maxX = 0.f, minZ = 0.f, maxZ = 0.f;
    bool any = false;
    std::vector<PhysObj*> present;
    present.reserve(size_t(objects.size()));
    for (int i = 0; i < objects.size(); ++i) {
        PhysObj* o = objOf(objects[i]);
        if (!o) continue;
        present.push_back(o);
        btVector3 mn, mx;
        if (!broadphaseBox(o, mn, mx)) continue;
        // Wide boxes do not stretch the field, or one ground plate would make the cells needlessly
        // large. They stay in present and go to the wide list.
        if (mx.x() - mn.x() > kGridWideCells * kGridCell ||
            mx.z() - mn.z() > kGridWideCells * kGridCell)
            continue;
        minX = any ? std::min(minX, float(mn.x())) : float(mn.x());
        maxX = any ? std::max(maxX, float(mx.x())) : float(mx.x());
        minZ = any ? std::min(minZ, float(mn.z())) : float(mn.z());
        maxZ = any ? std::max(maxZ, float(mx.z())) : float(mx.z());
        any = true;
    }
    // For a field of 1000 by 1000, cells of 16 would need 63 * 63 = 3969, over the limit of 1024.
    // Doubled to 32 they need 32 * 32 = 1024, which just fits.
    float cell = kGridCell;
    // With no box, or a size that is not finite, one cell at the origin takes everything; the loop
    // below could not end on an infinite size.
    if (!any || !std::isfinite(maxX - minX) || !std::isfinite(maxZ - minZ)) {
        minX = maxX = minZ = maxZ = 0.f;
    }
    // A field larger than the cells allow gets larger cells.
    while ((std::floor((maxX - minX) / cell) + 1.f) * (std::floor((maxZ - minZ) / cell) + 1.f) >
           float(kGridMaxCells))
        cell *= 2.f;
    g.x0 = minX;
    g.z0 = minZ;
    g.invCell = 1.f / cell;
    g.nx = int(std::floor((maxX - minX) / cell)) + 1;
    g.nz = int(std::floor((maxZ - minZ) / cell)) + 1;
    g.cells.assign(size_t(g.nx) * size_t(g.nz), {});
    g.ray = 0;
    g.built = true;
    g.builtWith = present.size();
    g.addedSince = 0;
    for (PhysObj* o : present) {
        gridAdd(o);
        // gridAdd counts each object as an addition; taking it back leaves the count at zero for
        // those the grid was built with.
        --g.addedSince;
    }
}

// False means the ray was not cast and the caller must use Bullet's trees; true means it is done,
// even if the walk stopped early.
bool PhysicsImpl::rayByGrid(btCollisionWorld::RayResultCallback& cb, const btVector3& from,
                            const btVector3& to) const {
    RayGrid& g = rayGrid_;
    // One sum tests all four values, since a NaN or infinity in any of them makes it non-finite.
    if (!std::isfinite(float(from.x() + from.z() + to.x() + to.z()))) return false;
    if (!g.built) {
        // The first 23 rays go to Bullet; the 24th builds the grid and uses it.
        if (++g.raysSinceChange < kGridAfterRays) return false;
        buildRayGrid();
    }
    // Moved boxes are placed anew before any cell is read, or the ray would look for them where
    // they were.
    if (!g.dirty.empty()) {
        // gridRead never adds to the list it works through
        for (uint32_t slot : g.dirty) gridRead(slot);
        g.dirty.clear();
    }
    const int x0 = cellOf(std::min(from.x(), to.x()), g.x0, g.invCell, g.nx);
    const int x1 = cellOf(std::max(from.x(), to.x()), g.x0, g.invCell, g.nx);
    const int z0 = cellOf(std::min(from.z(), to.z()), g.z0, g.invCell, g.nz);
    const int z1 = cellOf(std::max(from.z(), to.z()), g.z0, g.invCell, g.nz);
    // Counts the whole rectangle of cells around the ray, not just those it crosses: a diagonal
    // over 4 by 3 cells counts 12 and is left to Bullet.
    if ((x1 - x0 + 1) * (z1 - z0 + 1) > kGridRayCells) return false;
    // Each ray has its own number, which marks the entries it has seen. When the counter wraps to
    // 0 the old marks are wiped, or they could match a new ray and hide entries from it.
    if (++g.ray == 0) {
        for (RayGrid::Entry& e : g.entries) e.seen = 0;
        g.ray = 1;
    }
    btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    // What Bullet does for each box its tree walk finds.
    auto look = [&](uint32_t index) {
        RayGrid::Entry& e = g.entries[index];
        // A box lying in several cells is tested once per ray; without this rayAll would list its
        // colliders repeatedly.
        if (e.seen == g.ray) return true;
        e.seen = g.ray;
        if (cb.m_closestHitFraction == btScalar(0)) return false;
        if (!segmentTouchesBox(from, to, e.mn, e.mx)) return true;
        btCollisionObject* co = e.obj->co.get();
        // needsCollision records hits on known shapes by itself, so the Bullet test runs only when
        // it returns true for an unknown one.
        if (cb.needsCollision(co->getBroadphaseHandle()))
            btCollisionWorld::rayTestSingle(fromT, toT, co, co->getCollisionShape(),
                                            co->getWorldTransform(), cb);
        return true;
    };
    for (uint32_t i : g.wide)
        if (!look(i)) return true;
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            for (uint32_t k : g.cells[size_t(z) * size_t(g.nx) + size_t(x)])
                if (!look(k)) return true;
    return true;
}

// ------------------------------------------------------------------------ queries

bool PhysicsImpl::accept(const ColliderRec* r, const QueryFilter& f) const {
    // The call-backs pass null when an object has no matching part. A collider without a home is
    // refused here because the checks below read it.
    if (!r || !r->home) return false;
    if (r->isTrigger ? !f.triggers : !f.solids) return false;
    const Collider* c = r->collider;
    int layer = c->gameObject()->layer;
    // The range check comes first because shifting by a negative or too large count is undefined.
    // Layer 3 tests bit 8, which a mask of 11 contains.
    if (layer < 0 || layer > 31 || !((1u << unsigned(layer)) & unsigned(f.layerMask))) return false;
    if (f.skipDynamic && r->home->dynamic) return false;
    if (f.self) {
        if (r->home == f.self) return false;
        if (f.pairRules && !shouldPair(*f.self, *r->home)) return false;
    }
    // Skips pairs told to ignore each other; this is tested per collider, not per body.
    if (f.selfRec && ignored(f.selfRec->id, r->id)) return false;
    if (f.skipTree && c->transform()->IsChildOf(f.skipTree)) return false;
    return true;
}

bool PhysicsImpl::rayClosest(const glm::vec3& from, const glm::vec3& to, const QueryFilter& f,
                             QueryHit& out) const {
    RayCallback cb(*this, f, toBt(from), toBt(to), nullptr);
    world_.rayTest(cb.from, cb.to, cb);
    // No accepted hit: out keeps its old value.
    if (!cb.best.rec) return false;
    out = cb.best;
    return true;
}

// Appends hits in the order the walk meets them, not by distance. The grid is tried first, and the
// tree walk runs only if it declines, so no hit is added twice.
void PhysicsImpl::rayAll(const glm::vec3& from, const glm::vec3& to, const QueryFilter& f,
                         std::vector<QueryHit>& out) const {
    RayCallback cb(*this, f, toBt(from), toBt(to), &out);
    if (!rayByGrid(cb, cb.from, cb.to)) world_.rayTest(cb.from, cb.to, cb);
}

bool PhysicsImpl::sweepClosest(const btConvexShape& shape, const glm::vec3& from,
                               const glm::vec3& to, const QueryFilter& f, QueryHit& out) const {
    // A sweep without length reports nothing, even if the shape starts inside a collider; overlap
    // covers that case.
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
    // As in sweepClosest, equal end points leave the result untouched.
    if (from == to) return;
    SweepCallback cb(*this, f, &out);
    btTransform a(btQuaternion::getIdentity(), toBt(from));
    btTransform b(btQuaternion::getIdentity(), toBt(to));
    world_.convexSweepTest(&shape, a, b, cb);
}

void PhysicsImpl::overlap(const btCollisionShape& shape, const glm::vec3& pos, const QueryFilter& f,
                          std::vector<ColliderRec*>& out, glm::vec3* push) const {
    // The probe exists only for this call and is never added to the world. It has no rotation, so
    // the shape is tested upright.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(pos)));
    const size_t first = out.size();
    OverlapCallback cb(*this, f, &probe, out);
    const_cast<btDiscreteDynamicsWorld&>(world_).contactTest(&probe, cb);
    // Bullet reports in the order it walks its trees, which changes as boxes move between
    // them; callers get the colliders in the order they were made instead (and the summed
    // push does not change in its last bits with the walk).
    const size_t n = out.size() - first;
    // Indices are sorted instead of the colliders, so that the pushes can be summed in the same
    // order below.
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return out[first + a]->id < out[first + b]->id; });
    std::vector<ColliderRec*> recs(n);
    for (size_t i = 0; i < n; ++i) recs[i] = out[first + order[i]];
    std::copy(recs.begin(), recs.end(), out.begin() + std::ptrdiff_t(first));
    if (push) {
        *push = glm::vec3(0.f);
        for (size_t i : order) *push += cb.pushes[i];
    }
}

void PhysicsImpl::controllerMoved(ColliderRec* r) {
    // Without a body there is nothing to bring in line.
    if (!r->home) return;
    std::vector<PhysObj*> rescaled;
    syncObj(r->home, rescaled);
    // Only this collider's body was synced, so any entry in the list comes from it.
    if (!rescaled.empty()) requeue(r);
}

// Tests the collider's shape at pos without moving it, and returns the sum of the deepest push
// from each collider hit. A floor asking for 0.1 up and a wall asking for 0.05 sideways give both
// at once; pushes from opposite walls cancel out.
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
