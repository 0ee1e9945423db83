/*
 * Turns one source into world-space build input: ground goes through the object's full matrix, an
 * obstacle becomes a centre, half size and yaw.
 */
#include "platform/navigation/NavMeshSource.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/navigation/NavMeshBuildInput.h"
#include "platform/scene/Transform.h"

namespace eng {

void NavMeshSource::appendTo(NavMeshBuildInput& input) const {
    const Transform* t = transform();
    if (!t) return;
    if (kind == Kind::Walkable) {
        const glm::mat4 m = glm::translate(t->localToWorldMatrix(), center);
        if (size.y <= 0.f) {
            // A plane: two triangles at the centre's height.
            const glm::vec3 h(size.x * 0.5f, 0.f, size.z * 0.5f);
            auto p = [&](float x, float z) { return glm::vec3(m * glm::vec4(x, 0.f, z, 1.f)); };
            // Both triangles share a diagonal and wind so that their local normals point up (+y).
            input.addTriangle(p(-h.x, -h.z), p(-h.x, h.z), p(h.x, h.z));
            input.addTriangle(p(-h.x, -h.z), p(h.x, h.z), p(h.x, -h.z));
        } else {
            input.addWalkableBox(m, size);
        }
        return;
    }
    // Mirrored scales must not give negative extents: size 4 at scale -0.5 gives half size 1.
    const glm::vec3 half = glm::abs(size * t->lossyScale()) * 0.5f;
    const float yaw = Transform::quatToEuler(t->rotation()).y;
    input.addObstacle(t->TransformPoint(center), half, yaw);
}

}  // namespace eng
