#include "platform/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/PhysicsImpl.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace eng {

namespace {
const glm::vec3 kUp(0.f, 1.f, 0.f);
constexpr int kSlideIterations = 4;
constexpr float kTiny = 1e-6f;
}  // namespace

void CharacterController::setHeight(float h) {
    if (height_ == h) return;
    height_ = h;
    shapeChanged();
}

void CharacterController::setRadius(float r) {
    if (radius_ == r) return;
    radius_ = r;
    shapeChanged();
}

ColliderShape CharacterController::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = radius_;
    s.height = height_;
    s.direction = 1;
    return s;
}

float CharacterController::sweepMove(glm::vec3& pos, const glm::vec3& motion, bool* hit,
                                     glm::vec3* normal, glm::vec3* point) {
    *hit = false;
    float len = glm::length(motion);
    if (len < kTiny) return 0.f;
    glm::vec3 dir = motion / len;
    detail::PhysicsImpl* phys = physics();
    detail::ColliderRec* rec = record();
    // Sweep a skin further than the move, so a surface within the skin still counts.
    detail::QueryFilter f;
    f.self = rec->home;
    f.selfRec = rec;
    f.skipTree = transform();
    f.facing = &dir;
    detail::QueryHit h;
    const auto& capsule = static_cast<const btConvexShape&>(*rec->shape);
    if (!phys->sweepClosest(capsule, pos, pos + dir * (len + skinWidth), f, h)) {
        pos += motion;
        return len;
    }
    float reach = h.fraction * (len + skinWidth);
    float advance = std::clamp(reach - skinWidth, 0.f, len);
    pos += dir * advance;
    *hit = true;
    *normal = h.normal;
    *point = h.point;
    return advance;
}

bool CharacterController::walkableAt(const glm::vec3& contact, const glm::vec3& contactNormal,
                                     const glm::vec3& capsuleCenter) const {
    float cosLimit = std::cos(glm::radians(slopeLimit));
    if (glm::dot(contactNormal, kUp) >= cosLimit - 1e-4f) return true;
    // The capsule's round bottom meets the edge of a step with a slanted normal; the
    // surface just inside the edge tells a step from a steep slope.
    glm::vec3 in = capsuleCenter - contact;
    in.y = 0.f;
    float l = glm::length(in);
    if (l < kTiny) return false;
    glm::vec3 probe = contact + in / l * 0.02f + kUp * 0.05f;
    detail::QueryFilter f;
    f.self = record()->home;
    f.skipTree = transform();
    detail::QueryHit h;
    if (!physics()->rayClosest(probe, probe - kUp * 0.1f, f, h)) return false;
    return glm::dot(h.normal, kUp) >= cosLimit - 1e-4f;
}

CollisionFlags CharacterController::slide(glm::vec3& pos, const glm::vec3& motion) {
    CollisionFlags flags = CollisionFlags::None;
    float cosLimit = std::cos(glm::radians(slopeLimit));
    glm::vec3 rest = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        float len = glm::length(rest);
        if (len < kTiny) break;
        bool hit;
        glm::vec3 n, p;
        float moved = sweepMove(pos, rest, &hit, &n, &p);
        if (!hit) break;
        glm::vec3 left = rest / len * (len - moved);
        if (glm::dot(n, kUp) < cosLimit - 1e-4f) {
            // A wall (or a slope too steep to walk): slide along it without climbing.
            flags |= CollisionFlags::Sides;
            n.y = 0.f;
            float nl = glm::length(n);
            if (nl < kTiny) break;
            n /= nl;
        }
        rest = left - n * glm::dot(left, n);
        if (glm::dot(rest, motion) <= 0.f) break;  // never turn back
    }
    return flags;
}

CollisionFlags CharacterController::moveCapsule(glm::vec3& pos, const glm::vec3& motion,
                                                bool allowStep) {
    glm::vec3 start = pos;
    glm::vec3 across(motion.x, 0.f, motion.z);
    float rise = std::max(motion.y, 0.f);
    float fall = std::max(-motion.y, 0.f);
    bool walking = glm::length(across) > kTiny;
    float step = allowStep && walking ? std::max(stepOffset, 0.f) : 0.f;
    CollisionFlags flags = CollisionFlags::None;
    bool hit;
    glm::vec3 n, p;

    // Up: the step height first, then any upward motion.
    float climbed = 0.f;
    if (step + rise > kTiny) {
        float moved = sweepMove(pos, kUp * (step + rise), &hit, &n, &p);
        if (hit && rise > 0.f && moved < step + rise) flags |= CollisionFlags::Above;
        climbed = std::min(moved, step);
    }
    // Across, sliding along what is in the way.
    if (walking) flags |= slide(pos, across);
    // Down: back off the step and fall. A character that stood on the ground also reaches
    // down as far as a walkable slope falls away under the distance walked, so it follows
    // the ground downhill instead of leaving it; that reach is kept only when it finds ground.
    float down = climbed + fall;
    float snap = 0.f;
    if (isGrounded() && motion.y <= 0.f)
        snap = glm::length(across) * std::tan(glm::radians(std::clamp(slopeLimit, 0.f, 89.f)));
    if (down + snap > kTiny) {
        float moved = sweepMove(pos, -kUp * (down + snap), &hit, &n, &p);
        if (!hit) {
            pos += kUp * snap;
        } else if (walkableAt(p, n, pos)) {
            flags |= CollisionFlags::Below;
        } else if (climbed > 0.f) {
            // The step put us on a steep slope: walk again without stepping.
            pos = start;
            return moveCapsule(pos, motion, false);
        } else if (moved > down) {
            pos += kUp * (moved - down);  // never snap onto a steep slope
        } else {
            flags |= CollisionFlags::Below | CollisionFlags::Sides;
        }
    }
    return flags;
}

CollisionFlags CharacterController::Move(const glm::vec3& motion) {
    detail::PhysicsImpl* phys = physics();
    if (!phys || !record()) return CollisionFlags::None;
    phys->flush();
    detail::ColliderRec* rec = record();
    if (!rec || !rec->home) return CollisionFlags::None;
    Transform* t = transform();
    glm::vec3 startCenter = t->TransformPoint(center());
    glm::vec3 pos = startCenter;
    // Get out of anything we were put into before moving.
    for (int i = 0; i < 4; ++i) {
        glm::vec3 push = phys->controllerPenetration(rec, pos);
        if (glm::length(push) < 1e-4f) break;
        pos += push +
               (glm::length(push) > 0.f ? glm::normalize(push) * skinWidth * 0.5f : glm::vec3(0.f));
    }
    CollisionFlags flags = moveCapsule(pos, motion, true);
    glm::vec3 delta = pos - startCenter;
    t->setPosition(t->position() + delta);
    phys->controllerMoved(rec);
    float dt = Time::deltaTime();
    velocity_ = dt > 0.f ? delta / dt : glm::vec3(0.f);
    flags_ = flags;
    return flags;
}

bool CharacterController::SimpleMove(const glm::vec3& speed) {
    float dt = Time::deltaTime();
    if (isGrounded()) fallSpeed_ = 0.f;
    float g = physics() ? physics()->gravity().y : -9.81f;
    fallSpeed_ += g * dt;
    Move(glm::vec3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
    if (isGrounded()) fallSpeed_ = 0.f;
    return isGrounded();
}

}  // namespace eng
