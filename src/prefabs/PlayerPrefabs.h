#pragma once
// The player's side of the battle: projectile and effect templates, and the rig of player
// controllers (the character, the machine-gun turret with its rocket launcher, the battle
// camera and the cross-hair switch).
#include "platform/scene/World.h"

namespace dm {

// Registers "bullet_normal", "bullet_rocket_Player", "muzzle_flash", "tracer" and "gernade".
void registerPlayerTemplates();

// Builds the AllGameControllers object: controller 0 the soldier, controller 1 the machine-gun
// turret (twin barrels, missile slot, rocket launcher), the object tagged "WeaponManager" and
// the camera tagged "MainCamera" (Camera, AudioListener, a TweenFOV from 37 to 30) riding on
// the manned weapon. Returns the root.
eng::GameObject* buildPlayerRig();

}  // namespace dm
