#pragma once
// Draws a mesh with a material at its object's transform.
#include <memory>

#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/scene/World.h"

namespace eng {

class MeshRenderer : public Behaviour {
  public:
    std::shared_ptr<const Mesh> mesh;  // what to draw (shared between copies)
    Material material;                 // how it looks
    float blobShadowRadius = 0.f;      // > 0: a soft shadow disc on the ground below
    float blobShadowHeight = 0.f;      // ground height under the object
    // A coarser copy drawn instead of mesh when the object stands farther than farDistance
    // from the camera (where its finer detail is a pixel or two); none when null.
    std::shared_ptr<const Mesh> farMesh;
    float farDistance = 0.f;
    // A coarser copy still, drawn beyond distantDistance (farther than farDistance), where
    // the part is a pixel or two across; none when null.
    std::shared_ptr<const Mesh> distantMesh;
    float distantDistance = 0.f;
    // Never moves and never changes its look once built: drawn merged with the other static
    // renderers of the same look (see StaticBatch.h). Turning it off or on, destroying it or
    // changing its mesh is noticed; moving it or recolouring it is not.
    bool isStatic = false;
    // Renderers are listed in the world's renderer registry: drawing walks them every frame.
    static const void* trackedRegistry() { return registryKeyFor<MeshRenderer>(); }
};

}  // namespace eng
