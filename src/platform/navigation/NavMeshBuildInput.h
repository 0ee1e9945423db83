#pragma once
// What a navigation mesh is built from: walkable triangles, obstacle boxes that carve the
// walkable area, and the voxel and agent settings of the build. Lengths in metres, angles in
// degrees, world axes (+Y up).
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

// Voxel and agent settings of a build.
struct NavMeshBuildSettings {
    float cellSize = 0.3f;             // horizontal voxel size
    float cellHeight = 0.2f;           // vertical voxel size
    float agentRadius = 0.5f;          // the walkable area keeps this far from walls and obstacles
    float agentHeight = 2.f;           // clearance an agent needs under an overhang
    float agentMaxClimb = 0.4f;        // highest step an agent walks up or down
    float agentMaxSlope = 45.f;        // steepest walkable slope
    float regionMinSize = 8.f;         // islands smaller than this many cells squared are dropped
    float regionMergeSize = 20.f;      // regions smaller than this many cells squared are merged
    float edgeMaxLength = 12.f;        // longest polygon edge along a border
    float edgeMaxError = 1.3f;         // how far (in cells) a border may stray from the voxels
    float detailSampleDistance = 6.f;  // height detail sample spacing, in cells
    float detailSampleMaxError = 1.f;  // height detail error, in cell heights
    int tileSize = 128;                // cells per tile side; larger grounds are split in tiles
};

// A box that nothing walks through, turned about the vertical axis.
struct NavMeshObstacleBox {
    glm::vec3 centre{0.f};        // world centre
    glm::vec3 halfExtents{0.5f};  // half the size along the box's own axes
    float yawDegrees = 0.f;       // turn about +Y, as the Y Euler angle of a transform
};

// The geometry and settings of one build.
struct NavMeshBuildInput {
    // Walkable triangle soup: world positions and three indices per triangle (either winding;
    // a triangle is walked on when it is no steeper than agentMaxSlope).
    std::vector<glm::vec3> vertices;
    std::vector<int> indices;
    // Boxes that carve the walkable area.
    std::vector<NavMeshObstacleBox> obstacles;
    // Voxel and agent settings.
    NavMeshBuildSettings settings;

    // Adds a flat rectangle of ground of size.x by size.y metres centred at centre.
    void addGround(const glm::vec3& centre, const glm::vec2& size);
    // Adds the twelve triangles of a box of the given size placed by a local-to-world matrix
    // (its top is walked on; turned boxes make ramps).
    void addWalkableBox(const glm::mat4& localToWorld, const glm::vec3& size);
    // Adds one walkable triangle.
    void addTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    // Adds an obstacle box.
    void addObstacle(const glm::vec3& centre, const glm::vec3& halfExtents, float yawDegrees = 0.f);
    // True when the input can be built; otherwise false with a message naming the fault.
    bool validate(std::string* error) const;
    // The four corners of an obstacle's footprint (at its bottom), in order around it.
    static void obstacleFootprint(const NavMeshObstacleBox& box, glm::vec3 corners[4]);
};

}  // namespace eng
