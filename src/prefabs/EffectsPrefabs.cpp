#include "prefabs/EffectsPrefabs.h"

#include <string>

#include "content/ParticlePresets.h"
#include "core/Names.h"
#include "platform/kits/ParticleSystem.h"
#include "platform/scene/World.h"

namespace dm {

namespace {

// An effect object: the preset on a "Particle" object that goes away once it has played.
void effect(eng::TemplateRegistry& r, const std::string& name,
            void (*preset)(eng::ParticleSystem&)) {
    r.add(name, [preset](eng::GameObject& go) {
        go.tag = tags::Particle;
        eng::ParticleSystem* ps = go.AddComponent<eng::ParticleSystem>();
        preset(*ps);
        ps->stopAction = eng::ParticleStopAction::Destroy;
    });
}

}  // namespace

void registerEffectTemplates(eng::TemplateRegistry& r) {
    effect(r, "explosion_small", &ParticlePresets::smallExplosion);
    effect(r, "explosion_big", &ParticlePresets::bigExplosion);
    effect(r, "hit_spark", &ParticlePresets::hitSpark);
    effect(r, "muzzle_flash_enemy", &ParticlePresets::muzzleFlash);
}

}  // namespace dm
