#include "platform/animation/AnimatorCulling.h"

#include <array>

#include <glm/glm.hpp>

#include "platform/animation/Animator.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/CameraMath.h"
#include "platform/scene/GameObject.h"

namespace eng {

namespace {

// The six planes of a camera's view volume, pointing inwards, from its view-projection.
using Frustum = std::array<glm::vec4, 6>;

Frustum frustumOf(const CameraParams& cam) {
    const glm::mat4 m = glm::transpose(viewProjectionMatrix(cam));
    Frustum f = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (glm::vec4& p : f) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.f) p /= len;
    }
    return f;
}

bool touches(const Frustum& f, const glm::vec3& centre, float radius) {
    for (const glm::vec4& p : f)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

}  // namespace

AnimatorCulling::~AnimatorCulling() {
    for (Animator* a : held_) a->heldBy_ = nullptr;
}

AnimatorCulling* AnimatorCulling::find() {
    return World::exists() ? World::current().module<AnimatorCulling>() : nullptr;
}

void AnimatorCulling::add(Animator* a) {
    a->heldBy_ = this;
    a->heldSlot_ = held_.size();
    held_.push_back(a);
}

void AnimatorCulling::remove(Animator* a) {
    const size_t i = a->heldSlot_;
    held_[i] = held_.back();
    held_[i]->heldSlot_ = i;
    held_.pop_back();
    a->heldBy_ = nullptr;
}

void AnimatorCulling::takeViews() {
    views_.clear();
    for (Camera* c : Camera::allCameras()) views_.push_back(frustumOf(c->params()));
    viewsFrame_ = World::current().time().frameCount;
}

bool AnimatorCulling::seen(const Animator* a) const {
    const Transform* t = a->self_ ? a->self_ : a->transform();
    const glm::vec3 centre = t->position() + t->rotation() * a->cullCentre;
    for (const Frustum& f : views_)
        if (touches(f, centre, a->cullRadius)) return true;
    return false;
}

bool AnimatorCulling::seenNow(const Animator* a) {
    if (viewsFrame_ != World::current().time().frameCount) takeViews();
    return seen(a);
}

void AnimatorCulling::lateFrame() {
    posedLastFrame_ = 0;
    if (held_.empty()) return;
    takeViews();  // the cameras have moved since the animators ran
    if (views_.empty()) return;
    // Posing a model takes it off the list (the last entry moves into its place), so the list
    // is walked from the end.
    for (size_t i = held_.size(); i-- > 0;) {
        if (!seen(held_[i])) continue;
        held_[i]->poseNow();
        ++posedLastFrame_;
    }
}

}  // namespace eng
