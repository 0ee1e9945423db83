/*
 * Builds a checked triangle list with its bounding box, then swaps it in whole and reports the
 * change. Shapes handed out earlier share the old list, which stays intact.
 */
#include "platform/physics/MeshCollider.h"

namespace eng {

void MeshCollider::setTriangles(std::vector<glm::vec3> positions,
                                const std::vector<uint32_t>& indices) {
    auto soup = std::make_shared<TriangleSoup>();
    soup->positions = std::move(positions);
    const size_t n = soup->positions.size();
    soup->indices.reserve(indices.size());
    // One or two indices left over at the end are ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
        if (indices[i] < n && indices[i + 1] < n && indices[i + 2] < n)
            soup->indices.insert(soup->indices.end(), {indices[i], indices[i + 1], indices[i + 2]});
    bool first = true;
    // Only positions used by a kept triangle widen the box, so stray vertices don't stretch it.
    for (uint32_t i : soup->indices) {
        const glm::vec3& p = soup->positions[i];
        soup->min = first ? p : glm::min(soup->min, p);
        soup->max = first ? p : glm::max(soup->max, p);
        first = false;
    }
    soup_ = std::move(soup);
    shapeChanged();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.triangles = soup_;
    return s;
}

}  // namespace eng
