#pragma once
// Physical bodies of the player's templates, kept apart from the model code (the physics and
// graphics headers each bring their own bounds type).
#include "platform/scene/World.h"

namespace dm {

// A rigid body of a hand grenade's weight and a small capsule collider for a thrown grenade
// that the base shield lets through.
void addGrenadeBody(eng::GameObject& go);

// The collider of the player character's body, which enemy fire can hit.
void addSoldierBody(eng::GameObject& go);

}  // namespace dm
