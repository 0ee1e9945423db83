/*
 * Sums the running shakes into one offset and writes it on top of a remembered rest pose.
 * LateUpdate captures that pose when a shake begins on a still transform; afterwards it compares
 * the transform with what it last wrote, so a pose set elsewhere becomes the new rest. Expiry of
 * the last shake, StopShaking and OnDisable all go through restore.
 */
#include "platform/kits/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Transform.h"
#include "platform/time/Time.h"

namespace eng {

CameraShake::CameraShake() : rng_(0x5eedcafeULL) {}

void CameraShake::Shake(float amplitude, float duration, float frequency) {
    // The negated tests also turn away NaN, and a positive duration keeps the division in the fade
    // finite.
    if (!(amplitude > 0.f) || !(duration > 0.f)) return;
    Active a{amplitude, duration, std::max(0.1f, frequency), 0.f, {}};
    // Each channel starts at its own random point of the same noise, so the axes and stacked
    // shakes do not move in step.
    for (float& p : a.phase) p = rng_.range(0.f, 1000.f);
    shakes_.push_back(a);
}

void CameraShake::StopShaking() {
    shakes_.clear();
    restore();
}

void CameraShake::OnDisable() {
    StopShaking();
}

void CameraShake::restore() {
    if (applied_) {
        transform()->setLocalPosition(restPos_);
        transform()->setLocalRotation(restRot_);
    }
    applied_ = false;
    offsetPos_ = glm::vec3(0.f);
}

float CameraShake::noise(float x) {
    // Smoothly interpolated value noise in [-1, 1] from a hash of the lattice points.
    auto hash = [](int32_t i) {
        uint32_t h = uint32_t(i) * 0x9E3779B1u;
        h ^= h >> 15;
        h *= 0x85EBCA77u;
        h ^= h >> 13;
        return float(h & 0xFFFFu) / 32767.5f - 1.f;
    };
    float f = std::floor(x);
    float t = x - f;
    int32_t i = int32_t(f);
    // This weight has zero slope at 0 and 1, so the curve passes through lattice points without a
    // kink.
    float s = t * t * (3.f - 2.f * t);
    return hash(i) + (hash(i + 1) - hash(i)) * s;
}

void CameraShake::LateUpdate() {
    if (!applied_ && shakes_.empty()) return;
    Transform* t = transform();
    if (!applied_) {
        restPos_ = t->localPosition();
        restRot_ = t->localRotation();
    } else {
        // Someone else set the local pose since our last offset: that is the new rest pose.
        if (t->localPosition() != appliedPos_) restPos_ = t->localPosition();
        if (t->localRotation() != appliedRot_) restRot_ = t->localRotation();
    }

    float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    for (Active& a : shakes_) a.age += dt;
    std::erase_if(shakes_, [](const Active& a) { return a.age >= a.duration; });
    if (shakes_.empty()) {
        restore();
        return;
    }

    glm::vec3 pos(0.f);
    glm::vec3 rot(0.f);
    for (const Active& a : shakes_) {
        // The fade is squared below: halfway through, an amplitude of 2 is down to 2 * 0.5 * 0.5 =
        // 0.5.
        float fade = 1.f - a.age / a.duration;
        float k = a.amplitude * fade * fade;
        float x = a.age * a.frequency;
        pos += k * glm::vec3(noise(x + a.phase[0]), noise(x + a.phase[1]),
                             0.5f * noise(x + a.phase[2]));
        rot += k * glm::vec3(noise(x + a.phase[3]), noise(x + a.phase[4]),
                             0.5f * noise(x + a.phase[5]));
    }
    offsetPos_ = pos * positionScale;
    t->setLocalPosition(restPos_ + offsetPos_);
    t->setLocalRotation(restRot_ * Transform::eulerToQuat(rot * rotationDegrees));
    // Read back from the transform, so that the next frame compares against what it really holds.
    appliedPos_ = t->localPosition();
    appliedRot_ = t->localRotation();
    applied_ = true;
}

}  // namespace eng
