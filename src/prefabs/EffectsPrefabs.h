#pragma once
// Effect templates: particle presets on objects tagged "Particle" that remove themselves
// when their last particle has died.
#include "platform/scene/Registries.h"

namespace dm {

// Registers "explosion_small", "explosion_big", "hit_spark" and "muzzle_flash_enemy".
void registerEffectTemplates(eng::TemplateRegistry& r);

}  // namespace dm
