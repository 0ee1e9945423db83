/*
 * Recognises ground by a GroundSurface on the struck object or a parent, and spawns a short-lived
 * dust effect tinted with that ground's colour.
 */
#include "player/GroundSurface.h"

#include "platform/kits/ParticleSystem.h"
#include "platform/scene/Transform.h"

namespace dm {

GroundSurface* GroundSurface::of(eng::GameObject* struck) {
    return struck ? struck->GetComponentInParent<GroundSurface>() : nullptr;
}

eng::GameObject* GroundSurface::kickUp(eng::GameObject* struck, const glm::vec3& point,
                                       const glm::vec3& normal) {
    GroundSurface* g = of(struck);
    if (!g || !eng::World::current().hasTemplate("ground_hit")) return nullptr;
    // A normal of almost no length cannot be normalised, so straight up stands in for it.
    const glm::vec3 up = glm::length(normal) > 1e-4f ? glm::normalize(normal) : glm::vec3(0, 1, 0);
    // The second axis must not run parallel to the first: level ground has up.y = 1 and takes z, a
    // wall takes y.
    const glm::vec3 side = std::abs(up.y) > 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    eng::GameObject* fx =
        eng::Instantiate("ground_hit", point + up * 0.05f, eng::Transform::lookRotation(up, side));
    if (!fx) return nullptr;
    // A dusty, paler shade of the ground for the fine dust, a darker one for the clods.
    if (auto* ps = fx->GetComponent<eng::ParticleSystem>()) {
        const glm::vec3 c(g->dust);
        // The default red of 0.6 becomes 0.7 at the pale end and 0.42 at the dark end.
        ps->startColor = eng::ColorRange(glm::vec4(glm::mix(c, glm::vec3(1.f), 0.25f), 0.85f),
                                         glm::vec4(c * 0.7f, 0.75f));
    }
    eng::Destroy(fx, kEffectLife);
    return fx;
}

}  // namespace dm
