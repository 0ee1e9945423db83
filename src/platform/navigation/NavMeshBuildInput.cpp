/*
 * Collects walkable triangles and obstacle boxes into flat arrays and checks them before a build.
 * The add methods append to the shared vertices and indices without looking at the values, so a
 * bad number is found only when validate runs. NavMeshBuilder::build calls validate first and then
 * indexes the arrays without further range tests, so these checks are what its memory accesses
 * rest on. obstacleFootprint turns a stored box into world corners, in an order the builder
 * depends on.
 */
#include "platform/navigation/NavMeshBuildInput.h"

#include <cmath>

#include "platform/scene/Transform.h"

namespace eng {

namespace {

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Tests one setting against its lower bound and names it in the message. The finite test is needed
// for infinity, which would pass value >= minimum. error may be null.
bool checkSetting(float value, float minimum, const char* name, std::string* error) {
    if (std::isfinite(value) && value >= minimum) return true;
    if (error)
        *error = std::string("navigation build setting ") + name + " is " + std::to_string(value) +
                 " (it must be at least " + std::to_string(minimum) + ")";
    return false;
}

}  // namespace

void NavMeshBuildInput::addTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // Read before the pushes, so it is the index of a. Each triangle gets three vertices of its
    // own.
    int base = int(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

void NavMeshBuildInput::addGround(const glm::vec3& centre, const glm::vec2& size) {
    // size.y runs along world z: a size of (10, 4) gives h = (5, 0, 2), so the corners lie 5 m
    // from centre in x and 2 m in z.
    glm::vec3 h(size.x * 0.5f, 0.f, size.y * 0.5f);
    int base = int(vertices.size());
    vertices.push_back(centre + glm::vec3(-h.x, 0.f, -h.z));
    vertices.push_back(centre + glm::vec3(-h.x, 0.f, h.z));
    vertices.push_back(centre + glm::vec3(h.x, 0.f, h.z));
    vertices.push_back(centre + glm::vec3(h.x, 0.f, -h.z));
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void NavMeshBuildInput::addWalkableBox(const glm::mat4& localToWorld, const glm::vec3& size) {
    glm::vec3 h = size * 0.5f;
    int base = int(vertices.size());
    // Corner i has x from bit 0, y from bit 1, z from bit 2.
    for (int i = 0; i < 8; ++i) {
        // Corner 6 is binary 110, so it is (-h.x, +h.y, +h.z). With w = 1 the matrix's translation
        // applies, and a scale in the matrix multiplies size.
        glm::vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
        vertices.push_back(glm::vec3(localToWorld * glm::vec4(local, 1.f)));
    }
    // Each row goes round its face, so its entries 0-1-2 and 0-2-3 make two triangles that cover
    // it. The numbers depend on the bit order above: the top row holds the four corners with bit 1
    // set.
    static const int kFaces[6][4] = {
        {2, 6, 7, 3},  // top
        {0, 1, 5, 4},  // bottom
        {0, 2, 3, 1},  // -z
        {4, 5, 7, 6},  // +z
        {0, 4, 6, 2},  // -x
        {1, 3, 7, 5},  // +x
    };
    for (const auto& f : kFaces)
        indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2], base + f[0],
                                       base + f[2], base + f[3]});
}

void NavMeshBuildInput::addObstacle(const glm::vec3& centre, const glm::vec3& halfExtents,
                                    float yawDegrees) {
    obstacles.push_back(NavMeshObstacleBox{centre, halfExtents, yawDegrees});
}

void NavMeshBuildInput::obstacleFootprint(const NavMeshObstacleBox& box, glm::vec3 corners[4]) {
    // Only yaw turns the box, so the four corners share one height, centre.y - h.y. makeGeometry
    // relies on that when it takes minY from the first corner.
    glm::quat q = Transform::eulerToQuat(glm::vec3(0.f, box.yawDegrees, 0.f));
    const glm::vec3& h = box.halfExtents;
    // The second component is z. The corners must go round the rectangle: a crossed order would
    // spoil the convex polygon used for carving and the faces in kBoxTris.
    const glm::vec2 local[4] = {{-h.x, -h.z}, {-h.x, h.z}, {h.x, h.z}, {h.x, -h.z}};
    for (int i = 0; i < 4; ++i)
        corners[i] = box.centre + q * glm::vec3(local[i].x, -h.y, local[i].y);
}

bool NavMeshBuildInput::validate(std::string* error) const {
    const NavMeshBuildSettings& s = settings;
    // The chain stops at the first failure, so error names one setting. cellHeight is checked
    // before it serves as the minimum of agentHeight. Both cell sizes are divisors in the builder,
    // hence minimums above zero.
    if (!checkSetting(s.cellSize, 0.01f, "cellSize", error) ||
        !checkSetting(s.cellHeight, 0.01f, "cellHeight", error) ||
        !checkSetting(s.agentRadius, 0.f, "agentRadius", error) ||
        !checkSetting(s.agentHeight, s.cellHeight, "agentHeight", error) ||
        !checkSetting(s.agentMaxClimb, 0.f, "agentMaxClimb", error) ||
        !checkSetting(s.agentMaxSlope, 0.f, "agentMaxSlope", error) ||
        !checkSetting(s.regionMinSize, 0.f, "regionMinSize", error) ||
        !checkSetting(s.regionMergeSize, 0.f, "regionMergeSize", error) ||
        !checkSetting(s.edgeMaxLength, 0.f, "edgeMaxLength", error) ||
        !checkSetting(s.edgeMaxError, 0.1f, "edgeMaxError", error) ||
        !checkSetting(s.detailSampleDistance, 0.f, "detailSampleDistance", error) ||
        !checkSetting(s.detailSampleMaxError, 0.f, "detailSampleMaxError", error) ||
        !checkSetting(float(s.tileSize), 16.f, "tileSize", error))
        return false;
    // makeGeometry compares against the cosine of this angle. Beyond 90 degrees it is negative,
    // and every triangle with an area would count as ground.
    if (s.agentMaxSlope >= 90.f) {
        if (error) *error = "navigation build setting agentMaxSlope must be below 90 degrees";
        return false;
    }
    if (indices.empty()) {
        if (error)
            *error =
                "no walkable geometry to build a navigation mesh from (add a walkable "
                "NavMeshSource to the scene, or walkable triangles to the build input)";
        return false;
    }
    if (indices.size() % 3 != 0) {
        if (error)
            *error = "walkable index count " + std::to_string(indices.size()) +
                     " is not a multiple of three";
        return false;
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        // An index equal to the vertex count is already out of range: with 4 vertices, 0 to 3 are
        // valid.
        if (indices[i] < 0 || size_t(indices[i]) >= vertices.size()) {
            if (error)
                *error = "walkable index " + std::to_string(i) + " is " +
                         std::to_string(indices[i]) + " but there are " +
                         std::to_string(vertices.size()) + " vertices";
            return false;
        }
    }
    // Vertices that no triangle uses are checked too, because the builder takes its bounds from
    // the whole array.
    for (size_t i = 0; i < vertices.size(); ++i) {
        if (!finite(vertices[i])) {
            if (error) *error = "walkable vertex " + std::to_string(i) + " is not a finite number";
            return false;
        }
    }
    for (size_t i = 0; i < obstacles.size(); ++i) {
        const NavMeshObstacleBox& o = obstacles[i];
        if (!finite(o.centre) || !finite(o.halfExtents) || !std::isfinite(o.yawDegrees) ||
            o.halfExtents.x <= 0.f || o.halfExtents.y <= 0.f || o.halfExtents.z <= 0.f) {
            if (error)
                *error = "obstacle " + std::to_string(i) +
                         " needs a finite centre and yaw and positive half-extents";
            return false;
        }
    }
    return true;
}

}  // namespace eng
