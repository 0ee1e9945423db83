#pragma once
// Keeps one GPU copy of each mesh and texture, keyed by their stable ids. Needs a current
// OpenGL context for its whole life; copies whose CPU object is gone are freed by
// collectGarbage().
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/graphics/Mesh.h"
#include "platform/graphics/Texture.h"

namespace eng {

class GpuCache {
  public:
    // GL names of an uploaded mesh.
    struct MeshHandle {
        unsigned vertexArray = 0;  // vertex array object
        unsigned indexCount = 0;   // indices to draw
    };

    // Creates the cache; the GL context must be current.
    GpuCache();
    // Frees every GPU copy.
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    // Uploads the mesh on first use or after it changed, its vertex colours turned linear
    // (gamma 2.2); returns its handle.
    MeshHandle mesh(const std::shared_ptr<const Mesh>& mesh);
    // Uploads the texture on first use or after it changed; returns the GL texture name.
    unsigned texture(const std::shared_ptr<const Texture>& texture);
    // GL name of a 1x1 white texture (untextured draws).
    unsigned whiteTexture();
    // Frees GPU copies whose mesh or texture has no owner left.
    void collectGarbage();
    // Frees every GPU copy.
    void clear();
    // Number of mesh uploads so far (first uploads and re-uploads).
    size_t meshUploads() const;
    // Number of texture uploads so far.
    size_t textureUploads() const;
    // Meshes currently held on the GPU.
    size_t residentMeshes() const;
    // Textures currently held on the GPU.
    size_t residentTextures() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
