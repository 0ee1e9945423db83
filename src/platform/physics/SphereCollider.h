#pragma once
// A sphere-shaped collider.
#include "platform/physics/Collider.h"

namespace eng {

class SphereCollider : public Collider {
  public:
    // Radius in local units.
    float radius() const { return radius_; }
    void setRadius(float r);
    // Sphere of radius_ around center().
    ColliderShape shape() const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace eng
