#pragma once
// Private to the navigation service: keeps built navigation meshes in files so that a layout
// seen before loads its mesh instead of building it again. A file holds one mesh with the key
// of the input it was built from; a file that is missing, damaged or built from another input
// is simply not used.
#include <cstdint>
#include <string>

#include "platform/navigation/NavMeshBuildInput.h"
#include "platform/navigation/NavMeshBuilder.h"

namespace eng {

class NavMeshCache {
  public:
    // A key that changes whenever the geometry, the settings or the way meshes are built
    // change.
    static uint64_t keyOf(const NavMeshBuildInput& input);

    enum class Load {
        Loaded,   // *out holds the mesh
        Missing,  // no file yet
        Stale,    // a sound file of another key or another version of the game
        Damaged,  // a short, damaged or foreign file, or not a regular file
    };
    // Loads the mesh of `key` from path into *out; anything but Loaded comes with the reason.
    static Load load(const std::string& path, uint64_t key, NavMeshBuilder::Result* out,
                     std::string* reason);
    // Writes the mesh with its key to path through a temporary file and a rename, so a reader
    // never sees half a file; false with the reason when the folder cannot take it.
    static bool save(const std::string& path, uint64_t key, const NavMeshBuilder::Result& mesh,
                     std::string* reason);
};

}  // namespace eng
