/*
 * Gives triangle meshes their identity, change tracking and upkeep. Ids come from one atomic
 * counter and the version counts changes, so the two together tell a cache whether its copy is
 * current. The arrays are public, so code that edits them directly must call markChanged, or
 * contentHash goes on returning its stored value. A copy gets a new id, move construction carries
 * the old one over, and assignment keeps the target's.
 */
#include "platform/graphics/Mesh.h"

#include <atomic>
#include <cstring>

namespace eng {
namespace {
std::atomic<uint64_t> g_nextMeshId{1};
uint64_t newMeshId() {
    return g_nextMeshId.fetch_add(1);
}
}  // namespace

Mesh::Mesh() : id_(newMeshId()) {}

// Bounds, id and version stay out of the hash, so separately built meshes with equal data hash
// alike. A single vec3 is 12 bytes: one 8-byte word, then four single bytes.
uint64_t Mesh::contentHash() const {
    if (hashVersion_ == version_) return hash_;
    uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a over the bytes, 8 at a time
    auto add = [&h](const void* data, size_t bytes) {
        const auto* p = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 8 <= bytes; i += 8) {
            uint64_t w;
            std::memcpy(&w, p + i, 8);
            h = (h ^ w) * 0x100000001b3ull;
            // Multiplying carries changes only towards higher bits, so the upper half is folded
            // back into the lower.
            h ^= h >> 32;
        }
        for (; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
        h = (h ^ bytes) * 0x100000001b3ull;  // keeps the arrays apart
    };
    add(positions.data(), positions.size() * sizeof(glm::vec3));
    add(normals.data(), normals.size() * sizeof(glm::vec3));
    add(uvs.data(), uvs.size() * sizeof(glm::vec2));
    add(colours.data(), colours.size() * sizeof(glm::vec4));
    add(indices.data(), indices.size() * sizeof(uint32_t));
    add(&flatFaces, sizeof(flatFaces));
    hash_ = h;
    hashVersion_ = version_;
    return h;
}

Mesh::Mesh(const Mesh& other)
    : positions(other.positions),
      normals(other.normals),
      uvs(other.uvs),
      colours(other.colours),
      indices(other.indices),
      bounds(other.bounds),
      flatFaces(other.flatFaces),
      id_(newMeshId()) {}

Mesh::Mesh(Mesh&& other) noexcept
    : positions(std::move(other.positions)),
      normals(std::move(other.normals)),
      uvs(std::move(other.uvs)),
      colours(std::move(other.colours)),
      indices(std::move(other.indices)),
      bounds(other.bounds),
      flatFaces(other.flatFaces),
      id_(other.id_),
      version_(other.version_) {
    // The data left with its id and version, so a cache entry under that id still matches it. The
    // emptied source needs another id to be told apart.
    other.id_ = newMeshId();
    other.flatFaces = false;
    other.version_ = 0;
    other.bounds = MeshBounds{};
}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    positions = other.positions;
    normals = other.normals;
    uvs = other.uvs;
    colours = other.colours;
    indices = other.indices;
    bounds = other.bounds;
    flatFaces = other.flatFaces;
    markChanged();
    return *this;
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
    if (this == &other) return *this;
    positions = std::move(other.positions);
    normals = std::move(other.normals);
    uvs = std::move(other.uvs);
    colours = std::move(other.colours);
    indices = std::move(other.indices);
    bounds = other.bounds;
    flatFaces = other.flatFaces;
    other.flatFaces = false;
    // A moved-from vector has unspecified content; clearing makes the source truly empty. Both
    // meshes keep their own ids, and both versions go up because both changed.
    other.positions.clear();
    other.normals.clear();
    other.uvs.clear();
    other.colours.clear();
    other.indices.clear();
    other.bounds = MeshBounds{};
    other.markChanged();
    markChanged();
    return *this;
}

void Mesh::recalculateBounds() {
    if (positions.empty()) {
        bounds = MeshBounds{};
        return;
    }
    // Starts from a real vertex, since starting from zero would stretch the box of a mesh that
    // lies away from the origin.
    bounds.min = bounds.max = positions[0];
    for (const glm::vec3& p : positions) {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
}

void Mesh::recalculateNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        // Triangles with an index out of range are skipped silently here; validate is what reports
        // them.
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Area-weighted face normal (outward for clockwise-from-outside triangles).
        const glm::vec3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    // The cross product is twice the triangle's area long (legs 2 and 3 give 6), so larger faces
    // weigh more in the sum. A sum near zero, as at a vertex no triangle uses, becomes straight up
    // instead of being divided by zero.
    for (glm::vec3& n : normals) {
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
    }
    flatFaces = false;  // smooth now: the shared corners carry the mean
    markChanged();
}

void Mesh::setColour(const glm::vec4& colour) {
    colours.assign(positions.size(), colour);
    markChanged();
}

// Stops at the first problem. An empty mesh passes; uvs and colours may be absent, but normals
// must match the positions in number.
bool Mesh::validate(std::string* error) const {
    auto fail = [&](const std::string& msg) {
        if (error) *error = msg;
        return false;
    };
    const size_t n = positions.size();
    if (normals.size() != n)
        return fail("mesh has " + std::to_string(normals.size()) + " normals for " +
                    std::to_string(n) + " positions");
    if (!uvs.empty() && uvs.size() != n)
        return fail("mesh has " + std::to_string(uvs.size()) + " uvs for " + std::to_string(n) +
                    " positions");
    if (!colours.empty() && colours.size() != n)
        return fail("mesh has " + std::to_string(colours.size()) + " colours for " +
                    std::to_string(n) + " positions");
    if (indices.size() % 3 != 0)
        return fail("mesh index count " + std::to_string(indices.size()) +
                    " is not a multiple of 3");
    for (size_t i = 0; i < indices.size(); ++i)
        if (indices[i] >= n)
            return fail("mesh index " + std::to_string(i) + " is " + std::to_string(indices[i]) +
                        " but there are only " + std::to_string(n) + " vertices");
    return true;
}

}  // namespace eng
