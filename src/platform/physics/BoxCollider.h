#pragma once
// A box-shaped collider.
#include "platform/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
  public:
    // Full size of the box in local units.
    const glm::vec3& size() const { return size_; }
    void setSize(const glm::vec3& s);
    // Box of size_ around center().
    ColliderShape shape() const override;

  private:
    glm::vec3 size_{1.f};
};

}  // namespace eng
