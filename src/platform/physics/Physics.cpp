/*
 * Answers ray, line, sphere-sweep and overlap queries against the Bullet simulation, and hands
 * pair-ignoring, gravity and transform syncing on to PhysicsWorld. A cast first refuses input that
 * cannot hit, then gets the service through physics(), passes it end points and a filter, and
 * turns the internal hits into RaycastHit values. Internal hits carry a fraction of the cast, so
 * the length that built the end point must also be the one given to toHit. Between calls the code
 * here keeps only a scratch list per thread.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Transform.h"

namespace eng {

namespace {

// Rays are cut at this length: Bullet loses precision on endless ones.
constexpr float kMaxRay = 1e5f;

// Queries get the service through here so that prepareQuery runs before each lookup; the
// pair-ignoring calls go to impl() directly.
detail::PhysicsImpl& physics() {
    detail::PhysicsImpl& im = PhysicsWorld::get().impl();
    im.prepareQuery();
    return im;
}

detail::QueryFilter filterFor(int layerMask, QueryTriggerInteraction triggers) {
    detail::QueryFilter f;
    f.layerMask = layerMask;
    f.triggers = triggers == QueryTriggerInteraction::Collide;
    return f;
}

RaycastHit toHit(const detail::QueryHit& h, float length) {
    RaycastHit r;
    r.point = h.point;
    r.normal = h.normal;
    // The fraction is 0 at the start and 1 at the end of the cast, so 0.25 of a 40-unit cast gives
    // a distance of 10.
    r.distance = h.fraction * length;
    r.collider = h.rec->collider;
    r.rigidbody = h.rec->rb;
    r.transform = r.rigidbody ? r.rigidbody->transform() : r.collider->transform();
    return r;
}

// A usable direction and length, or false for a query that cannot hit anything.
bool rayOf(const glm::vec3& direction, float maxDistance, glm::vec3& dir, float& length) {
    float l = glm::length(direction);
    // The negated comparisons refuse NaN along with zero and negative values. On false, dir and
    // length stay unset, so callers return before reading them. A direction of (3, 0, 4) with
    // infinite distance gives (0.6, 0, 0.8) and 1e5.
    if (!(l > 1e-8f) || !(maxDistance > 0.f)) return false;
    dir = direction / l;
    length = std::min(maxDistance, kMaxRay);
    return true;
}

}  // namespace

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      RaycastHit* hit, int layerMask, QueryTriggerInteraction triggers) {
    glm::vec3 dir;
    float length;
    if (!rayOf(direction, maxDistance, dir, length)) return false;
    detail::QueryHit h;
    if (!physics().rayClosest(origin, origin + dir * length, filterFor(layerMask, triggers), h))
        return false;
    if (hit) *hit = toHit(h, length);
    return true;
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                      float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    return Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    RaycastAllInto(out, origin, direction, maxDistance, layerMask, triggers);
    return out;
}

void Physics::RaycastAllInto(std::vector<RaycastHit>& out, const glm::vec3& origin,
                             const glm::vec3& direction, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
    // Emptied before the input check, so a refused query does not leave earlier results in the
    // caller's list.
    out.clear();
    glm::vec3 dir;
    float length;
    if (!rayOf(direction, maxDistance, dir, length)) return;
    // Kept between calls: every projectile casts one of these each step.
    thread_local std::vector<detail::QueryHit> hits;
    hits.clear();
    physics().rayAll(origin, origin + dir * length, filterFor(layerMask, triggers), hits);
    for (const detail::QueryHit& h : hits) out.push_back(toHit(h, length));
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) {
        // Equal distances keep the colliders' creation order, not the tree walk's.
        if (a.distance != b.distance) return a.distance < b.distance;
        return a.collider->instanceId() < b.collider->instanceId();
    });
}

bool Physics::Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit* hit, int layerMask,
                       QueryTriggerInteraction triggers) {
    float length = glm::length(end - start);
    // Coinciding ends count as a miss, even when the point lies inside a collider.
    if (!(length > 1e-8f)) return false;
    detail::QueryHit h;
    if (!physics().rayClosest(start, end, filterFor(layerMask, triggers), h)) return false;
    if (hit) *hit = toHit(h, length);
    return true;
}

bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                         RaycastHit* hit, float maxDistance, int layerMask,
                         QueryTriggerInteraction triggers, const Collider* caster) {
    glm::vec3 dir;
    float length;
    if (!rayOf(direction, maxDistance, dir, length) || !(radius > 0.f)) return false;
    btSphereShape sphere(radius);
    detail::QueryHit h;
    detail::QueryFilter f = filterFor(layerMask, triggers);
    // A caster without a record has no simulation object to leave out, so the sweep then runs as
    // if none was given.
    if (caster && caster->record()) f.self = caster->record()->home;
    if (!physics().sweepClosest(sphere, origin, origin + dir * length, f, h)) return false;
    // The distance is how far the sphere's centre travelled, not how far the surface is: a 0.5
    // radius sphere sent straight at a wall 10 away reports about 9.5.
    if (hit) *hit = toHit(h, length);
    return true;
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    if (!(radius > 0.f)) return out;
    btSphereShape sphere(radius);
    std::vector<detail::ColliderRec*> recs;
    physics().overlap(sphere, center, filterFor(layerMask, triggers), recs);
    out.reserve(recs.size());
    for (detail::ColliderRec* r : recs) out.push_back(r->collider);
    return out;
}

bool Physics::CheckSphere(const glm::vec3& center, float radius, int layerMask,
                          QueryTriggerInteraction triggers) {
    // Builds the whole overlap list just to test it, so it costs as much as OverlapSphere; a
    // radius that is not positive gives false.
    return !OverlapSphere(center, radius, layerMask, triggers).empty();
}

void Physics::IgnoreCollision(Collider* a, Collider* b, bool ignore) {
    PhysicsWorld::get().impl().setIgnore(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider* a, const Collider* b) {
    // The ids are read from the colliders here, so null has to be answered first.
    if (!a || !b) return false;
    return PhysicsWorld::get().impl().ignored(a->instanceId(), b->instanceId());
}

glm::vec3 Physics::gravity() {
    return PhysicsWorld::get().gravity();
}

void Physics::setGravity(const glm::vec3& g) {
    PhysicsWorld::get().setGravity(g);
}

void Physics::SyncTransforms() {
    PhysicsWorld::get().syncTransforms();
}

}  // namespace eng
