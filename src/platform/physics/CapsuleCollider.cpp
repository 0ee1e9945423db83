/*
 * Keeps a capsule's measures and tells the physics world only when one really changes.
 */
#include "platform/physics/CapsuleCollider.h"

namespace eng {

void CapsuleCollider::setRadius(float r) {
    if (radius_ == r) return;
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    if (height_ == h) return;
    height_ = h;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    // The axis is stored as given; Collider::bounds clamps it to 0..2 before using it as an index.
    if (direction_ == axis) return;
    direction_ = axis;
    shapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius_;
    s.height = height_;
    s.direction = direction_;
    return s;
}

}  // namespace eng
