#pragma once
// A world with the engine's standard modules installed (input, physics, navigation, audio
// with a sound recorder, tweens, interface), for tests that build their own world.
#include "platform/core/EngineModules.h"
#include "platform/scene/World.h"

struct EngineWorld : eng::World {
    EngineWorld() { eng::installStandardModules(*this); }
};
