#pragma once
// Private to the physics service: exact ray tests against the shapes colliders are made of
// (boxes, spheres, capsules), quicker and sharper than Bullet's iterative convex casts.
#include <btBulletCollisionCommon.h>

namespace eng::detail {

// Where a ray first enters a shape.
struct ShapeRayHit {
    float fraction = 1.f;       // along the segment from..to, 0 to 1
    btVector3 normal{0, 0, 0};  // world space, unit length
};

// True when the segment from..to enters the convex shape (placed at world) before the given
// fraction; a segment that starts inside does not hit. Sets handled to false for shapes it
// does not know.
bool raycastShape(const btCollisionShape& shape, const btTransform& world, const btVector3& from,
                  const btVector3& to, float maxFraction, ShapeRayHit& hit, bool& handled);

}  // namespace eng::detail
