#pragma once
// Queries against the current World's physics (rays, lines, sphere sweeps and overlaps),
// ignoring collisions between two colliders, and world gravity.
#include <limits>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

class Collider;
class Rigidbody;
class Transform;

// Whether a query sees trigger colliders.
enum class QueryTriggerInteraction { Ignore, Collide };

// What a ray or sweep hit.
struct RaycastHit {
    // Where the ray met the surface (for a sweep: where the sphere touched it).
    glm::vec3 point{0.f};
    // Surface normal at the point.
    glm::vec3 normal{0.f};
    // Distance from the query's origin along its direction.
    float distance = 0.f;
    // The collider hit.
    Collider* collider = nullptr;
    // Its rigid body, or nullptr for a static collider.
    Rigidbody* rigidbody = nullptr;
    // The rigid body's transform, or the collider's when it has none.
    Transform* transform = nullptr;
};

class Physics {
  public:
    // Layer mask that takes every layer.
    static constexpr int AllLayers = -1;
    // Distance that means "no limit".
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // First collider along a ray (direction need not be normalised), within maxDistance, on
    // the layers in layerMask (bit 1 << layer); fills hit when given.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction,
                        float maxDistance = Infinity, RaycastHit* hit = nullptr,
                        int layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // The same with the hit before the distance.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit* hit,
                        float maxDistance = Infinity, int layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // Every collider along a ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const glm::vec3& origin, const glm::vec3& direction, float maxDistance = Infinity,
        int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // The same into a list the caller keeps (emptied first), for callers casting many rays.
    static void RaycastAllInto(std::vector<RaycastHit>& out, const glm::vec3& origin,
                               const glm::vec3& direction, float maxDistance = Infinity,
                               int layerMask = AllLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // First collider on the segment from start to end.
    static bool Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit* hit = nullptr,
                         int layerMask = AllLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // First collider met by a sphere moved along a ray. The body that carries `caster` (a
    // flying object casting from where it is) is never met.
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                           RaycastHit* hit, float maxDistance = Infinity, int layerMask = AllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore,
                           const Collider* caster = nullptr);
    // Every collider touching or inside a sphere.
    static std::vector<Collider*> OverlapSphere(
        const glm::vec3& center, float radius, int layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    // True when any collider touches or lies inside a sphere.
    static bool CheckSphere(const glm::vec3& center, float radius, int layerMask = AllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

    // Makes two colliders pass through each other (or collide again with ignore false); the
    // setting is forgotten when either is disabled. Two bodies made of several colliders pass
    // through each other only when every pair between them is ignored; the call-backs always
    // follow the single pair.
    static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
    // True when collisions between the two are ignored.
    static bool GetIgnoreCollision(const Collider* a, const Collider* b);

    // World gravity in metres per second squared.
    static glm::vec3 gravity();
    static void setGravity(const glm::vec3& g);
    // Pushes every moved transform into the simulation now.
    static void SyncTransforms();
};

}  // namespace eng
