#pragma once
// Put on a fast projectile with a Rigidbody: each fixed step sweeps a sphere from where the
// body was to where it is now and reports what it passed through as contact or trigger
// call-backs on both sides, so no hit is lost to a thin target between two steps.
#include "platform/scene/Behaviour.h"

namespace eng {

namespace detail {
class PhysicsImpl;
}

class SweptProjectile : public Behaviour {
  public:
    // Radius of the swept sphere in metres; below 0 it follows the projectile's collider.
    float radius = -1.f;

    ~SweptProjectile() override;

    // Joins the physics world's list of swept projectiles.
    void OnEnable() final;
    // Leaves it.
    void OnDisable() final;

    // The physics world whose list holds this projectile (set and cleared by that world).
    void setPhysicsLink(detail::PhysicsImpl* world) { phys_ = world; }

  private:
    detail::PhysicsImpl* phys_ = nullptr;
};

}  // namespace eng
