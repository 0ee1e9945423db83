/*
 * Keeps a sphere's radius, describes it as a ColliderShape and calls shapeChanged when a different
 * radius is set.
 */
#include "platform/physics/SphereCollider.h"

namespace eng {

void SphereCollider::setRadius(float r) {
    if (radius_ == r) return;
    radius_ = r;
    shapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_;
    return s;
}

}  // namespace eng
