/*
 * Spawns the effect for an action and attaches it to that action's button, provided both lists
 * reach the index, the button exists and the template is known.
 */
#include "hud/GetParticleOnCanvas.h"

namespace dm {

void GetParticleOnCanvas::GetEffect(int doaction) {
    if (doaction < 0 || doaction > 14) return;
    const size_t i = size_t(doaction);
    if (i >= Particle_effects.size() || i >= effect_spawner.size()) return;
    eng::GameObject* button = effect_spawner[i].get();
    if (!button || !eng::World::current().hasTemplate(Particle_effects[i])) return;
    eng::GameObject* fx = eng::Instantiate(Particle_effects[i], transform()->position());
    if (!fx) return;
    fx->transform()->SetParent(button->transform(), true);
    fx->transform()->setPosition(button->transform()->position());
    fx->transform()->setEulerAngles({0.f, -180.f, 0.f});
    // Effect 0 gives up the button's position for a fixed point.
    if (doaction == 0) fx->transform()->setPosition({0.f, 0.f, -40.f});
}

}  // namespace dm
