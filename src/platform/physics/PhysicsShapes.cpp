/*
 * Turns collider descriptions into Bullet shapes and works out where each shape sits in its body's
 * frame. World scale is baked into the shape's dimensions, or set as local scaling for meshes,
 * while the pose carries only the turn and the scaled offset. Both halves must use matching
 * scales, or a collider's size and place would drift apart.
 */
#include "platform/physics/PhysicsShapes.h"

#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsImpl.h"
#include "platform/scene/Transform.h"

namespace eng::detail {

namespace {

// A triangle tree that keeps the triangles it reads alive.
class SoupShape : public btBvhTriangleMeshShape {
  public:
    // The base class is built first and reads the array through the raw pointer; only then does
    // ownership move into array_.
    SoupShape(std::shared_ptr<const TriangleSoup> soup,
              std::unique_ptr<btTriangleIndexVertexArray> a)
        : btBvhTriangleMeshShape(a.get(), true), soup_(std::move(soup)), array_(std::move(a)) {}

  private:
    // Declared before array_ so that it is destroyed after it: the array points into the soup's
    // memory.
    std::shared_ptr<const TriangleSoup> soup_;
    std::unique_ptr<btTriangleIndexVertexArray> array_;
};

}  // namespace

BuiltShape buildShape(const ColliderShape& s, const glm::vec3& scale) {
    BuiltShape out;
    const float pi = 3.14159265f;
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // Bullet takes half extents: size 2 at scale 1.5 gives 1.5. The volume below
            // multiplies by 8 to make up for the halves.
            glm::vec3 h = glm::max(0.5f * s.size * scale, glm::vec3(kMinSize));
            auto box = std::make_unique<btBoxShape>(toBt(h));
            // Thin boxes need a thin margin, or Bullet rounds them away.
            box->setMargin(std::min(0.01f, 0.2f * minOf(h)));
            out.shape = std::move(box);
            out.volume = 8.f * h.x * h.y * h.z;
            break;
        }
        case ColliderShape::Kind::Sphere: {
            // A sphere can't stretch, so the largest axis decides: radius 0.5 at scale (1, 2, 1)
            // becomes 1.
            float rad = std::max(s.radius * maxOf(scale), kMinSize);
            out.shape = std::make_unique<btSphereShape>(rad);
            out.volume = 4.f / 3.f * pi * rad * rad * rad;
            break;
        }
        case ColliderShape::Kind::Capsule: {
            int axis = std::clamp(s.direction, 0, 2);
            float along = scale[axis];
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float rad = std::max(s.radius * across, kMinSize);
            // The collider's height includes both caps, while Bullet wants the straight part only.
            // Height 2 with radius 0.5 leaves 1; height 0.8 leaves 0, which makes a sphere.
            float cyl = std::max(s.height * along - 2.f * rad, 0.f);
            if (axis == 0)
                out.shape = std::make_unique<btCapsuleShapeX>(rad, cyl);
            else if (axis == 2)
                out.shape = std::make_unique<btCapsuleShapeZ>(rad, cyl);
            else
                out.shape = std::make_unique<btCapsuleShape>(rad, cyl);
            out.volume = pi * rad * rad * cyl + 4.f / 3.f * pi * rad * rad * rad;
            break;
        }
        case ColliderShape::Kind::Mesh: {
            if (!s.triangles || s.triangles->indices.empty()) {
                // No triangles: a speck at the centre stands in.
                out.shape = std::make_unique<btSphereShape>(kMinSize);
                break;
            }
            const TriangleSoup& t = *s.triangles;
            btIndexedMesh part;
            part.m_numTriangles = int(t.indices.size() / 3);
            // Bullet reads indices and vertices in place through these pointers, so the soup must
            // stay alive and unchanged.
            part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(t.indices.data());
            part.m_triangleIndexStride = 3 * sizeof(uint32_t);
            part.m_numVertices = int(t.positions.size());
            part.m_vertexBase = reinterpret_cast<const unsigned char*>(t.positions.data());
            part.m_vertexStride = sizeof(glm::vec3);
            part.m_indexType = PHY_INTEGER;
            part.m_vertexType = PHY_FLOAT;
            auto array = std::make_unique<btTriangleIndexVertexArray>();
            array->addIndexedMesh(part, PHY_INTEGER);
            auto shape = std::make_unique<SoupShape>(s.triangles, std::move(array));
            // Scaling belongs to the shape, so colliders of different scale can share one soup.
            // The volume of a mesh stays 0.
            shape->setLocalScaling(toBt(scale));
            out.shape = std::move(shape);
            break;
        }
    }
    return out;
}

btTransform partPose(const Transform* top, const Collider* c) {
    // Walk the local poses from the collider up to the body: exact, so an unchanged
    // hierarchy gives bit-identical results.
    const Transform* t = c->transform();
    glm::vec3 p = c->center();
    glm::quat q(1.f, 0.f, 0.f, 0.f);
    // Each level applies scale, then turn, then offset: point (1, 0, 0) under scale 2 at (0, 3, 0)
    // becomes (2, 3, 0). The pose of top itself is left out.
    for (; t && t != top; t = t->parent()) {
        p = t->localPosition() + t->localRotation() * (t->localScale() * p);
        q = t->localRotation() * q;
    }
    // A Bullet pose has no scale, so the body's own goes into the offset.
    p *= top->lossyScale();
    return btTransform(toBt(q), toBt(p));
}

}  // namespace eng::detail
