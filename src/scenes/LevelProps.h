#pragma once
// What a level places on the battlefield besides its enemies: the intro (a camera flight over
// the field that ends by itself) and the lookout whose fall lets the enemy open fire.
#include "battle/LevelFile.h"
#include "platform/scene/World.h"

namespace dm {

class LevelBuilder;

// The level's intro object, built inactive (the battle controller shows it when the level
// asks for its intro); nullptr when the level has none. lookAt is what the camera watches.
eng::GameObject* buildLevelIntro(LevelBuilder& builder, const LevelDef& level,
                                 eng::Transform* lookAt);
// The level's lookout, with the alert sentinel on it; nullptr when the level has none.
eng::GameObject* buildAlertSentinel(LevelBuilder& builder, const LevelDef& level);

}  // namespace dm
