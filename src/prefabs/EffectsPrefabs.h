#pragma once
// Effect templates: particle presets on objects tagged "Particle" that remove themselves
// when their last particle has died.

namespace dm {

// Registers "explosion_small", "explosion_big", "hit_spark" and "muzzle_flash_enemy".
void registerEffectTemplates();

}  // namespace dm
