#pragma once
// A fixed collider made of triangles (a relief, a rock face): static only. Rays, sweeps and
// moving bodies meet its faces; it is never made part of a rigid body's shape.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace eng {

// Triangles in the object's local units: three indices into the positions per triangle.
struct TriangleSoup {
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> indices;
    glm::vec3 min{0.f}, max{0.f};  // box round the positions
};

class MeshCollider : public Collider {
  public:
    // Replaces the triangles (indices out of range are dropped with their triangle).
    void setTriangles(std::vector<glm::vec3> positions, const std::vector<uint32_t>& indices);
    // The triangles, or nullptr before any were set.
    const std::shared_ptr<const TriangleSoup>& triangles() const { return soup_; }
    int triangleCount() const { return soup_ ? int(soup_->indices.size() / 3) : 0; }
    ColliderShape shape() const override;

  private:
    std::shared_ptr<const TriangleSoup> soup_;
};

}  // namespace eng
