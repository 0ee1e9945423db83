#pragma once
// Private to the navigation service: turns a build input into a Detour navigation mesh with
// Recast, one tile at a time, the tiles built in parallel.
// Meshes are cached by their input: a change that makes a different mesh from the same input
// must raise kBuildVersion in NavMeshCache.cpp, or old meshes keep being loaded.
#include <string>

#include <glm/glm.hpp>

#include "platform/navigation/NavMeshBuildInput.h"

class dtNavMesh;

namespace eng {

class NavMeshBuilder {
  public:
    // What a build produced.
    struct Result {
        dtNavMesh* mesh = nullptr;  // owned by the caller (dtFreeNavMesh)
        int tiles = 0;              // tiles that hold polygons
        int polygons = 0;           // polygons over all tiles
        glm::vec3 boundsMin{0.f};   // world bounds of the walkable geometry
        glm::vec3 boundsMax{0.f};
    };

    // Builds the mesh; false with a message (and no mesh) when the input is bad or gives no
    // walkable area.
    static bool build(const NavMeshBuildInput& input, Result* out, std::string* error);
};

}  // namespace eng
