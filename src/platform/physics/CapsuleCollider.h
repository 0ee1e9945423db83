#pragma once
// A capsule-shaped collider: a cylinder with a half sphere at each end.
#include "platform/physics/Collider.h"

namespace eng {

class CapsuleCollider : public Collider {
  public:
    // Radius of the cylinder and caps in local units.
    float radius() const { return radius_; }
    void setRadius(float r);
    // Total height including both caps (a height below twice the radius makes a sphere).
    float height() const { return height_; }
    void setHeight(float h);
    // Axis of the capsule: 0 X, 1 Y (the default), 2 Z.
    int direction() const { return direction_; }
    void setDirection(int axis);
    // Capsule along direction_ around center().
    ColliderShape shape() const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.f;
    int direction_ = 1;
};

}  // namespace eng
