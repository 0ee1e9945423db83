#pragma once
// Private to the physics service: Bullet shapes for colliders, and where a collider's shape
// sits in the frame of the body it belongs to.
#include <memory>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace eng {

class Transform;

namespace detail {

// A Bullet shape and the volume it encloses.
struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    float volume = 0.f;
};

// The shape of a collider at a world scale (absolute values); never smaller than a millimetre.
BuiltShape buildShape(const ColliderShape& s, const glm::vec3& scale);

// The pose of a collider's shape (its centre and turn) in the frame of the body's transform
// `top`, scaled by the body's scale. Exact: an unchanged hierarchy gives the same bits.
btTransform partPose(const Transform* top, const Collider* c);

}  // namespace detail
}  // namespace eng
