/*
 * Keeps a box's size and tells the physics world only when it really changes.
 */
#include "platform/physics/BoxCollider.h"

namespace eng {

void BoxCollider::setSize(const glm::vec3& s) {
    if (size_ == s) return;
    size_ = s;
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = size_;
    return s;
}

}  // namespace eng
