/*
 * Animates a short muzzle flash by giving its mesh a new random scale and roll each frame while it
 * fades. Start and Update both go through pose, which hides the mesh once age_ reaches life.
 */
#include "player/MuzzleFlare.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "platform/graphics/MeshRenderer.h"
#include "platform/time/Time.h"

namespace dm {

MuzzleFlare::MuzzleFlare() : rng_(1) {}

void MuzzleFlare::Start() {
    // Its own stream: the flash never draws from the game's random numbers.
    rng_.reseed(instanceId() * 0x9E3779B97F4A7C15ULL + 7);
    age_ = 0.f;
    pose();
}

void MuzzleFlare::Update() {
    age_ += eng::Time::deltaTime();
    pose();
}

void MuzzleFlare::pose() {
    auto* r = GetComponent<eng::MeshRenderer>();
    if (!r) return;
    if (!showing()) {
        r->setEnabled(false);
        return;
    }
    // Runs from 0 to 1 over the life: at 0.025 s of 0.05 s, t is 0.5, so the width factor is 0.825
    // and the alpha 0.7.
    const float t = std::clamp(age_ / std::max(life, 1e-3f), 0.f, 1.f);
    const float across = size * rng_.range(0.75f, 1.15f) * (1.f - 0.35f * t);
    const float along = size * rng_.range(0.6f, 1.3f);
    transform()->setLocalScale({across, across, along});
    transform()->setLocalRotation(
        glm::angleAxis(glm::radians(rng_.range(0.f, 360.f)), glm::vec3(0.f, 0.f, 1.f)));
    r->material.colour.w = 1.f - 0.6f * t;
}

}  // namespace dm
