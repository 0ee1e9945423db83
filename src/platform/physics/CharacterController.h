#pragma once
// An upright capsule that the game walks around with Move: it slides along walls, climbs
// steps up to stepOffset, does not walk up slopes steeper than slopeLimit and is never pushed
// by the simulation.
#include <glm/glm.hpp>

#include "platform/physics/Collider.h"

namespace eng {

// Which sides of the capsule touched something during the last move.
enum class CollisionFlags : int { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(int(a) | int(b));
}
inline CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(int(a) & int(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
// True when f has any of the bits of bit.
inline bool hasFlag(CollisionFlags f, CollisionFlags bit) {
    return (int(f) & int(bit)) != 0;
}

class CharacterController : public Collider {
  public:
    // Highest step the capsule climbs without jumping, in metres.
    float stepOffset = 0.3f;
    // Steepest walkable slope in degrees.
    float slopeLimit = 45.f;
    // Gap kept between the capsule and what it touches, in metres.
    float skinWidth = 0.01f;

    // Moves by motion (world metres; the caller applies gravity) and reports what was touched.
    CollisionFlags Move(const glm::vec3& motion);
    // Moves at speed (metres per second, y ignored) for this frame with gravity applied;
    // returns isGrounded.
    bool SimpleMove(const glm::vec3& speed);
    // True when the last move touched the ground below.
    bool isGrounded() const { return hasFlag(flags_, CollisionFlags::Below); }
    // What the last move touched.
    CollisionFlags collisionFlags() const { return flags_; }
    // Velocity of the last move (distance moved over the frame time).
    const glm::vec3& velocity() const { return velocity_; }
    // Total height of the capsule including both caps.
    float height() const { return height_; }
    void setHeight(float h);
    // Radius of the capsule.
    float radius() const { return radius_; }
    void setRadius(float r);
    // Upright capsule around center().
    ColliderShape shape() const override;

  private:
    CollisionFlags moveCapsule(glm::vec3& pos, const glm::vec3& motion, bool allowStep);
    CollisionFlags slide(glm::vec3& pos, const glm::vec3& motion);
    float sweepMove(glm::vec3& pos, const glm::vec3& motion, bool* hit, glm::vec3* normal,
                    glm::vec3* point);
    bool walkableAt(const glm::vec3& contact, const glm::vec3& contactNormal,
                    const glm::vec3& capsuleCenter) const;

    float height_ = 2.f;
    float radius_ = 0.5f;
    CollisionFlags flags_ = CollisionFlags::None;
    glm::vec3 velocity_{0.f};
    float fallSpeed_ = 0.f;  // SimpleMove's vertical speed
};

}  // namespace eng
