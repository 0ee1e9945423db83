#pragma once
// The player's side of the battle: projectile and effect templates, and the rig of player
// controllers (the character, the machine-gun turret with its rocket launcher, the battle
// camera and the cross-hair switch).
#include "platform/scene/World.h"

namespace eng {
class TweenFOV;
}

namespace dm {

class AllGameControllers;
class MouseLookingMachineTovik;

// The rig and the parts of it that a scene wires to the battle.
struct PlayerRig {
    eng::GameObject* root = nullptr;                // the AllGameControllers object
    AllGameControllers* controllers = nullptr;      // the controller set on the root
    MouseLookingMachineTovik* gunAim = nullptr;     // aim of the machine gun
    MouseLookingMachineTovik* rocketAim = nullptr;  // aim of the rocket launcher
    eng::TweenFOV* zoom = nullptr;                  // the camera's zoom tween
};

// Registers "bullet_normal", "bullet_rocket_Player", "muzzle_flash", "tracer" and "gernade".
void registerPlayerTemplates(eng::TemplateRegistry& r);

// Builds the AllGameControllers object: controller 0 the soldier (two hand guns, drag look),
// controller 1 the machine-gun turret (twin barrels, missile slot, rocket launcher),
// controllers 2 to 4 mounted weapons with their own touch aim, the object tagged
// "WeaponManager" and the camera tagged "MainCamera" (Camera, AudioListener, a TweenFOV from 37
// to 30) riding on the manned weapon.
PlayerRig buildPlayerRig();

}  // namespace dm
