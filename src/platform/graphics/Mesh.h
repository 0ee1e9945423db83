#pragma once
// CPU-side triangle mesh: what the procedural builders make and the GPU cache uploads.
// Front faces are clockwise seen from outside (left-handed world), so for a triangle
// (a, b, c) the outward normal is normalize(cross(b - a, c - a)).
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace eng {

// Axis-aligned box in the mesh's local space.
struct MeshBounds {
    glm::vec3 min{0.0f};  // smallest corner
    glm::vec3 max{0.0f};  // largest corner
    // Centre of the box.
    glm::vec3 centre() const { return (min + max) * 0.5f; }
    // Full size along each axis.
    glm::vec3 size() const { return max - min; }
    // Radius of the sphere around the box.
    float radius() const { return glm::length(max - min) * 0.5f; }
};

class Mesh {
  public:
    // Makes an empty mesh with a fresh id.
    Mesh();
    // Copies the data; the copy gets its own id (it is uploaded separately).
    Mesh(const Mesh& other);
    // Takes the data and the id; the source is left empty with a fresh id.
    Mesh(Mesh&& other) noexcept;
    // Copies the data and marks the mesh changed.
    Mesh& operator=(const Mesh& other);
    // Takes the data and marks the mesh changed.
    Mesh& operator=(Mesh&& other) noexcept;

    std::vector<glm::vec3> positions;  // vertex positions
    std::vector<glm::vec3> normals;    // unit vertex normals, one per position
    std::vector<glm::vec2> uvs;        // texture coordinates, empty or one per position
    std::vector<glm::vec4> colours;    // RGBA vertex colours, empty or one per position
    std::vector<uint32_t> indices;     // three per triangle
    MeshBounds bounds;                 // local bounds, kept by recalculateBounds()
    // Faceted: each triangle is lit as one flat face, from the normal at its FIRST corner;
    // the normals at its other corners belong to the faces those vertices start. Neighbouring
    // faces so share their corners (positions, uvs and colours still interpolate). Whatever
    // reorders the indices keeps each triangle's first corner first (turn the winding round
    // by swapping the other two).
    bool flatFaces = false;

    // Stable id the GPU cache keys on.
    uint64_t id() const { return id_; }
    // Bumped by markChanged(); the GPU cache re-uploads when it differs.
    uint32_t version() const { return version_; }
    // Tells the GPU cache the data changed.
    void markChanged() { ++version_; }
    // Number of vertices.
    size_t vertexCount() const { return positions.size(); }
    // Number of triangles.
    size_t triangleCount() const { return indices.size() / 3; }
    // True when there are no triangles.
    bool empty() const { return indices.empty(); }
    // Hash of the vertex and index data, kept until the next markChanged(): meshes built alike
    // from the same recipe (one per spawned projectile, say) are drawn together.
    uint64_t contentHash() const;
    // Recomputes bounds from the positions.
    void recalculateBounds();
    // Recomputes smooth normals by averaging face normals per vertex.
    void recalculateNormals();
    // Fills every vertex colour with one value.
    void setColour(const glm::vec4& colour);
    // Checks array sizes and index ranges; writes the first problem into `error`.
    bool validate(std::string* error) const;

  private:
    uint64_t id_;
    uint32_t version_ = 0;
    mutable uint64_t hash_ = 0;
    mutable uint32_t hashVersion_ = ~0u;  // version hash_ was taken at, ~0 for none
};

}  // namespace eng
