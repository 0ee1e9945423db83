#pragma once
// Physical bodies of the player's templates, kept apart from the model code (the physics and
// graphics headers each bring their own bounds type).
#include "platform/scene/World.h"

namespace dm {

// A light rigid body and a small capsule collider for a thrown grenade.
void addGrenadeBody(eng::GameObject& go);

}  // namespace dm
