#pragma once
// Templates of the battle HUD's screen effects.
#include "platform/scene/Registries.h"

namespace dm {

// Registers "hit_flash" (the red full-screen flash of a hurt player) and "button_burst" (a
// star that swells and fades on a pressed button).
void registerHudTemplates(eng::TemplateRegistry& r);

}  // namespace dm
