/*
 * Shakes the main camera once when the blast starts, with an amplitude that falls off linearly
 * with distance to the nearest base.
 */
#include "player/BlastShake.h"

#include <algorithm>
#include <limits>

#include "battle/BaseDamageHandler.h"
#include "battle/GameSceneController.h"
#include "core/GameController.h"
#include "platform/graphics/Camera.h"
#include "platform/kits/CameraShake.h"

namespace dm {

float BlastShake::amplitudeAt(const glm::vec3& at) const {
    GameController* gc = GameController::InstanceIfExists();
    GameSceneController* battle = gc ? gc->gameSceneController.get() : nullptr;
    if (!battle || !(reach > 0.f)) return 0.f;
    float nearest = std::numeric_limits<float>::max();
    for (const auto& base : battle->Players)
        if (base) nearest = std::min(nearest, glm::distance(base->transform()->position(), at));
    // With no live base, nearest is still the float maximum, so this returns 0 too.
    if (nearest > reach) return 0.f;
    // With the default reach 30 and strength 0.6, distance 0 gives 0.6, 15 gives 0.39 and 30 gives
    // 0.18.
    return strength * (1.f - 0.7f * nearest / reach);
}

void BlastShake::Start() {
    const float a = amplitudeAt(transform()->position());
    if (a <= 0.f) return;
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    if (auto* shake = cam->GetComponent<eng::CameraShake>()) shake->Shake(a, duration);
}

}  // namespace dm
