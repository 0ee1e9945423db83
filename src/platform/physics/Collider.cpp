/*
 * Links a collider to the physics world and computes its world-space box. Enabling registers it
 * there, and later changes reach the world through the link that the world sets; without a link
 * they are only stored and nothing is notified. Subclasses supply the measures through shape.
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"

namespace eng {

Collider::~Collider() {
    // Disabling always comes first; this only guards against a missed one.
    if (phys_ && rec_) phys_->colliderDisabled(this);
}

void Collider::OnEnable() {
    PhysicsWorld::get().impl().colliderEnabled(this);
}

void Collider::OnDisable() {
    if (phys_) phys_->colliderDisabled(this);
}

void Collider::setIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    shapeChanged();
}

void Collider::setCenter(const glm::vec3& c) {
    if (center_ == c) return;
    center_ = c;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (phys_) phys_->colliderChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // Once the record has a home, its body is the answer; until then the nearest active, enabled
    // body is looked for, from this object upwards.
    if (rec_ && rec_->home) return rec_->rb;
    for (const Transform* t = transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject()->GetComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

Bounds Collider::bounds() const {
    const Transform* t = transform();
    ColliderShape s = shape();
    glm::vec3 scale = glm::abs(t->lossyScale());
    glm::quat q = t->rotation();
    Bounds b;
    b.center = t->TransformPoint(center_);
    glm::mat3 r = glm::mat3_cast(q);
    // Absolute rotation entries turn half sizes into the half sizes of the enclosing upright box:
    // a unit cube turned 45 degrees about Y gets 0.707 along X and Z instead of 0.5.
    glm::mat3 absR(glm::abs(r[0]), glm::abs(r[1]), glm::abs(r[2]));
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            b.extents = absR * (0.5f * s.size * scale);
            break;
        case ColliderShape::Kind::Sphere:
            b.extents = glm::vec3(s.radius * std::max(scale.x, std::max(scale.y, scale.z)));
            break;
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(s.direction, 0, 2);
            // The larger scale across the axis sets the radius, so the caps stay round.
            float rad = s.radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            // Half the straight part: radius 0.5 and height 2 scaled by 2 along the axis give 2 -
            // 0.5 = 1.5. The floor of 0 leaves a sphere when the caps use up the height.
            float half = std::max(0.5f * s.height * scale[axis] - rad, 0.f);
            // A character controller's capsule stays upright whatever the rotation.
            bool upright = dynamic_cast<const CharacterController*>(this) != nullptr;
            glm::vec3 along = (upright ? glm::vec3(0, 1, 0) : glm::abs(r[axis])) * half;
            b.extents = along + glm::vec3(rad);
            break;
        }
        case ColliderShape::Kind::Mesh: {
            // Without triangles the box has no size and sits at the collider's centre.
            if (!s.triangles) break;
            const glm::vec3 lo = s.triangles->min * scale, hi = s.triangles->max * scale;
            // A mesh need not be balanced around its origin, so the box is centred on the middle
            // of its corners.
            b.center = t->TransformPoint(center_ + 0.5f * (s.triangles->min + s.triangles->max));
            b.extents = absR * (0.5f * (hi - lo));
            break;
        }
    }
    return b;
}

}  // namespace eng
