#include "platform/kits/ProjectileDamage.h"

#include <algorithm>

#include "platform/kits/HitPoints.h"

namespace eng {

void ProjectileDamage::Start() {
    launched_ = World::current().time().time;
    started_ = true;
    velocity_ = transform()->forward() * speed;
}

bool ProjectileDamage::ignores(const std::string& tag) const {
    return std::find(ignoreTags.begin(), ignoreTags.end(), tag) != ignoreTags.end();
}

bool ProjectileDamage::targets(const std::string& tag) const {
    return targetTags.empty() ||
           std::find(targetTags.begin(), targetTags.end(), tag) != targetTags.end();
}

void ProjectileDamage::FixedUpdate() {
    if (!started_ || hit_) return;
    World& w = World::current();
    const float dt = w.time().fixedDeltaTime;
    if (w.time().time - launched_ >= lifeTime) {
        w.destroy(gameObject());
        return;
    }
    velocity_.y -= gravity * dt;
    const glm::vec3 from = transform()->position();
    const glm::vec3 to = from + velocity_ * dt;
    transform()->setPosition(to);
    if (glm::length(velocity_) > 1e-4f) transform()->setForward(velocity_);
}

void ProjectileDamage::defaultImpact(GameObject* hit, const glm::vec3& point,
                                     const glm::vec3& normal) {
    World& w = World::current();
    if (hit && targets(hit->tag))
        if (auto* hp = hit->GetComponentInParent<HitPoints>()) hp->ApplyDamage(damage);
    if (!impactEffect.empty()) {
        const glm::quat rot = Transform::lookRotation(normal, glm::vec3(0, 1, 0));
        if (GameObject* fx = w.instantiate(impactEffect, point, rot))
            w.destroy(fx, impactEffectLife);
    }
    w.destroy(gameObject());
}

}  // namespace eng
