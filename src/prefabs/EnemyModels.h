#pragma once
// Low-poly models of the enemies, merged from primitives with vertex colours. Each part is
// one mesh, made once and shared by every copy. Parts that the vehicle behaviour aims with a
// fixed pitch of -90 degrees are modelled pre-turned, so that they read right at that pitch.
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/graphics/Mesh.h"

namespace dm::models {

using MeshPtr = std::shared_ptr<const eng::Mesh>;

// The rotation of a nozzle held at pitch -90 (turret, main-ship gun) at yaw 0.
glm::quat pitchedNozzleRotation();

// Soldier parts: pivots at the joints (hips, neck, shoulders, hips for the legs).
MeshPtr soldierHips();
MeshPtr soldierTorso();
MeshPtr soldierHead();
MeshPtr soldierArm();
MeshPtr soldierLeg();
MeshPtr soldierRifle();
// The head and rifle with fewer facets and the limbs of fewer boxes, for soldiers far from the
// camera.
MeshPtr soldierHeadFar();
MeshPtr soldierArmFar();
MeshPtr soldierLegFar();
MeshPtr soldierRifleFar();
// Beyond this distance from the camera a soldier's head, limbs and rifle are drawn coarse.
inline constexpr float kSoldierFarDistance = 40.f;
// Farther still, where a soldier is a dozen pixels tall: a head and helmet of two boxes,
// each limb and the rifle one box.
MeshPtr soldierHeadDistant();
MeshPtr soldierArmDistant();
MeshPtr soldierLegDistant();
MeshPtr soldierRifleDistant();
inline constexpr float kSoldierDistantDistance = 100.f;
// The bomber's dark body and its vest of red charges.
MeshPtr bomberTorso();
MeshPtr bomberVest();
// The patrol's and the older soldier's uniforms, and the chevron over a patrol's head.
MeshPtr patrolTorso();
MeshPtr olderTorso();
MeshPtr patrolMarker();

// Tank: hull with tracks, the turret and barrel (pre-turned), a road wheel.
MeshPtr tankHull();
// The hull with coarser road wheels, drawn beyond kTankFarDistance from the camera.
MeshPtr tankHullFar();
inline constexpr float kTankFarDistance = 60.f;
// Beyond kTankDistantDistance: road wheels of four sides, a barrel of five.
MeshPtr tankHullDistant();
MeshPtr tankBarrelDistant();
inline constexpr float kTankDistantDistance = 100.f;
MeshPtr tankTurret();
MeshPtr tankBarrel();
MeshPtr roadWheel(float radius, float width);
// A roof machine gun pointing along +Z.
MeshPtr machineGun();

// Humvee body (wheels are roadWheel parts).
MeshPtr humveeBody();

// Helicopter fuselage with tail and skids, main rotor blades, tail rotor blades.
MeshPtr heliBody();
// The body with rounder parts of fewer sides, beyond kHeliDistantDistance from the camera.
MeshPtr heliBodyDistant();
inline constexpr float kHeliDistantDistance = 150.f;
MeshPtr heliRotor();
MeshPtr heliTailRotor();
// Rocket pod along +Z.
MeshPtr rocketPod();

// Enemy ship: boat hull with cabin, and its deck gun along +Z.
MeshPtr shipHull();
MeshPtr shipGun();

// Jet: fuselage, wings and tail.
MeshPtr aircraftBody();

// Main ship: long grey warship and its heavy gun (pre-turned).
MeshPtr mainShipHull();
MeshPtr mainShipGun();

// Projectiles: machine-gun tracer, the tank gun's heavier tracer, a rocket with its flame.
MeshPtr tracer(float length, float thickness);
MeshPtr rocket();

// A parachute's canopy (centre of the dome at the origin) with its lines.
MeshPtr parachuteCanopy();

// A burnt-out wreck left by a tank.
MeshPtr wreck();

}  // namespace dm::models
