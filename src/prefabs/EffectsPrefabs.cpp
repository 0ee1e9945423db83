#include "prefabs/EffectsPrefabs.h"

#include <string>

#include "content/ParticlePresets.h"
#include "core/Names.h"
#include "platform/kits/ParticleSystem.h"
#include "platform/scene/World.h"

namespace dm {

namespace {

// An effect object: the preset on a "Particle" object that goes away once it has played.
void effect(const std::string& name, void (*preset)(eng::ParticleSystem&)) {
    eng::World::registerTemplate(name, [preset](eng::GameObject& go) {
        go.tag = tags::Particle;
        eng::ParticleSystem* ps = go.AddComponent<eng::ParticleSystem>();
        preset(*ps);
        ps->stopAction = eng::ParticleStopAction::Destroy;
    });
}

}  // namespace

void registerEffectTemplates() {
    effect("explosion_small", &ParticlePresets::smallExplosion);
    effect("explosion_big", &ParticlePresets::bigExplosion);
    effect("hit_spark", &ParticlePresets::hitSpark);
    effect("muzzle_flash_enemy", &ParticlePresets::muzzleFlash);
}

}  // namespace dm
