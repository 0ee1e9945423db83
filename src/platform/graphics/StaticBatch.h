#pragma once
// Static scenery merged for drawing. Mesh renderers marked static never move and never change
// their look; the render service bakes them into world-space meshes, one per look and per
// square of the ground grid, so a field of props costs a few draw calls and each square is
// still culled on its own. Each piece's colour goes into its vertex colours, which the shader
// multiplies in the same way, so the merged picture is the same.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"

namespace eng {

class GameObject;

// One static mesh as it stands in the world.
struct StaticPiece {
    std::shared_ptr<const Mesh> mesh;  // its mesh, in its own space
    Material material;                 // its look
    glm::mat4 model{1.0f};             // local to world
};

// A merged mesh in world space and the look it is drawn with.
struct StaticBatch {
    std::shared_ptr<Mesh> mesh;  // world-space triangles of every piece merged
    Material material;           // the shared look, white, with vertex colours
    int pieces = 0;              // how many pieces went in
};

namespace StaticBatching {

// Side of a square of the ground grid that merged meshes do not cross, in metres.
inline constexpr float kCellSize = 64.0f;

// Marks every mesh renderer in the object's tree (itself and all below it) static.
void markTree(GameObject* root);
// Whether a piece with this look can be merged: opaque ones only, since see-through ones are
// drawn back to front one by one.
bool mergeable(const Material& material);
// Bakes mergeable pieces into one mesh per look and per grid square (by the centre of each
// piece's bounds), keeping the order pieces came in; other pieces are skipped.
std::vector<StaticBatch> merge(const std::vector<StaticPiece>& pieces, float cellSize = kCellSize);

}  // namespace StaticBatching
}  // namespace eng
