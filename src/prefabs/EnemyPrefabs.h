#pragma once
// Object templates of the enemies, their projectiles and their effects.
#include "platform/scene/Registries.h"

namespace dm {

// Registers "wave_soldier", the patrols "patrol_soldier", "patrol_runner" and
// "patrol_stopper", the free-roaming "older_soldier", "tank", "enemy_ship", "humvee", "helicopter",
// "aircraft", "main_ship", "bomber", the projectiles "Enemy_bullet_normal",
// "Enemy_bullet_normalTank", "bullet_rocket", the wreck "tank_wreck" and the effects (see
// EffectsPrefabs.h). Safe to call more than once.
void registerEnemyTemplates(eng::TemplateRegistry& r);

}  // namespace dm
