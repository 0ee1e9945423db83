#include "platform/graphics/StaticBatch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/graphics/MeshRenderer.h"
#include "platform/scene/World.h"

namespace eng::StaticBatching {
namespace {

// What pieces must share to be drawn as one: everything of the look but its colour, and
// whether their faces are drawn flat (see Mesh::flatFaces).
using LookKey =
    std::tuple<const Texture*, bool, bool, bool, bool, float, float, float, int, int, bool>;

LookKey lookOf(const Material& m, glm::ivec2 cell, bool flatFaces) {
    return {m.texture.get(), m.unlit,      m.fog,  m.doubleSided, m.castsShadow, m.emissive.x,
            m.emissive.y,    m.emissive.z, cell.x, cell.y,        flatFaces};
}

// Appends one piece in world space: its colour times its vertex colours (when its look uses
// them) into the vertex colours; normals turned but not rescaled, as the shader would.
void bake(Mesh& out, const StaticPiece& p) {
    const Mesh& m = *p.mesh;
    const uint32_t base = uint32_t(out.positions.size());
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(p.model)));
    const bool colours = p.material.useVertexColours && m.colours.size() == m.positions.size();
    const bool uvs = m.uvs.size() == m.positions.size();
    for (size_t i = 0; i < m.positions.size(); ++i) {
        out.positions.push_back(glm::vec3(p.model * glm::vec4(m.positions[i], 1.0f)));
        out.normals.push_back(normalMat * m.normals[i]);
        out.uvs.push_back(uvs ? m.uvs[i] : glm::vec2(0.0f));
        out.colours.push_back(colours ? p.material.colour * m.colours[i] : p.material.colour);
    }
    // A mirroring model turns the winding inside out; swap to keep fronts outside (the first
    // corner stays first, for flat faces).
    const bool mirrored = glm::determinant(glm::mat3(p.model)) < 0.0f;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i] + base, b = m.indices[i + 1] + base, c = m.indices[i + 2] + base;
        if (mirrored) std::swap(b, c);
        out.indices.insert(out.indices.end(), {a, b, c});
    }
}

}  // namespace

void markTree(GameObject* root) {
    if (!root) return;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>(true)) r->isStatic = true;
}

bool mergeable(const Material& material) {
    return !material.transparent;
}

std::vector<StaticBatch> merge(const std::vector<StaticPiece>& pieces, float cellSize) {
    std::vector<StaticBatch> batches;
    std::map<LookKey, size_t> index;
    const float cell = cellSize > 0.0f ? cellSize : kCellSize;
    for (const StaticPiece& p : pieces) {
        if (!p.mesh || p.mesh->empty() || !mergeable(p.material)) continue;
        const glm::vec3 c = glm::vec3(p.model * glm::vec4(p.mesh->bounds.centre(), 1.0f));
        // Far-flung or broken positions all share the outermost square.
        auto squareOf = [cell](float v) {
            return std::isfinite(v) ? int(std::clamp(std::floor(v / cell), -1e6f, 1e6f)) : 0;
        };
        const glm::ivec2 square(squareOf(c.x), squareOf(c.z));
        auto [it, added] =
            index.try_emplace(lookOf(p.material, square, p.mesh->flatFaces), batches.size());
        if (added) {
            StaticBatch b;
            b.mesh = std::make_shared<Mesh>();
            b.mesh->flatFaces = p.mesh->flatFaces;
            b.material = p.material;
            b.material.colour = glm::vec4(1.0f);
            b.material.useVertexColours = true;
            batches.push_back(std::move(b));
        }
        StaticBatch& b = batches[it->second];
        bake(*b.mesh, p);
        ++b.pieces;
    }
    for (StaticBatch& b : batches) {
        b.mesh->recalculateBounds();
        b.mesh->markChanged();
    }
    return batches;
}

}  // namespace eng::StaticBatching
