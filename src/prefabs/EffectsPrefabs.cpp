#include "prefabs/EffectsPrefabs.h"

#include <string>

#include "content/ParticlePresets.h"
#include "core/Names.h"
#include "platform/kits/ParticleSystem.h"
#include "platform/scene/World.h"
#include "player/BlastShake.h"

namespace dm {

namespace {

// An effect object: the preset on a "Particle" object that goes away once it has played.
// A blast (shakes > 0) also shakes the battle camera when it goes off near a base. Effects
// are pooled: one that has played waits, inactive, for the next one of its kind, so a long
// fight builds only as many of each as are ever seen at once.
void effect(eng::TemplateRegistry& r, const std::string& name, void (*preset)(eng::ParticleSystem&),
            float shake = 0.f) {
    r.add(name, [preset, shake](eng::GameObject& go) {
        go.tag = tags::Particle;
        eng::ParticleSystem* ps = go.AddComponent<eng::ParticleSystem>();
        preset(*ps);
        ps->stopAction = eng::ParticleStopAction::Destroy;
        if (shake > 0.f) go.AddComponent<BlastShake>()->strength = shake;
    });
    r.setPooled(name);
}

}  // namespace

void registerEffectTemplates(eng::TemplateRegistry& r) {
    effect(r, "explosion_small", &ParticlePresets::smallExplosion, 0.35f);
    effect(r, "explosion_big", &ParticlePresets::bigExplosion, 0.7f);
    effect(r, "hit_spark", &ParticlePresets::hitSpark);
    effect(r, "ground_hit", &ParticlePresets::groundHit);
    effect(r, "muzzle_flash_enemy", &ParticlePresets::muzzleFlash);
}

}  // namespace dm
