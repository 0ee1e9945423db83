#pragma once
// Clips for our low-poly models, made of functions of time rather than keyframes. Each clip
// moves parts found by name under the animated object, relative to the pose the model
// builder gave them (the rest pose). Every call returns a new clip, so a caller may add its
// own events (the shooting clip's "Fire", for one) without touching anybody else's.
//
// Soldier parts and rest pose: "hips" (pelvis, origin at the hip joint height) holds "torso"
// (origin at the waist) and the legs "leg_l", "leg_r" (origins at the hip joints, hanging
// straight down); "torso" holds "head" (origin at the neck) and the arms "arm_l", "arm_r"
// (origins at the shoulders, hanging straight down); "gun" is a child of "arm_r" at the
// hand, pointing forward (+Z). Clips: "idle", "walk", "run", "fire" (one recoil per 0.5 s
// pass, aimed), "hit" (flinch), "die" (falls on its back and stays), "crouch" (kneels, aimed).
//
// Tank parts: "turret" (turns about +Y) holds "barrel" (pointing +Z); "tracks" are not
// animated. Clips: "idle" (turret sweeps), "fire" (barrel recoil), "drive" (rocking).
//
// Helicopter parts: "body" holds "rotor" (spins about +Y) and "tail_rotor" (spins about +X).
// Clips: "hover" (rotors spin, the body sways and bobs), "fly" (nose down), "idle" (rotors).
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace dm {

class ProceduralClips {
  public:
    // A soldier clip by name; nullptr (with a warning) for an unknown name.
    static eng::AnimationClipPtr soldier(const std::string& name);
    // "Roll_Forward": a stand-in figure whose parts hang under "body" (pivot at the hips)
    // rolls head over heels once, forward, in a second, and ends standing.
    static eng::AnimationClipPtr rollForward();
    // A tank clip by name; nullptr (with a warning) for an unknown name.
    static eng::AnimationClipPtr tank(const std::string& name);
    // A helicopter clip by name; nullptr (with a warning) for an unknown name.
    static eng::AnimationClipPtr helicopter(const std::string& name);

    // Names of the soldier, tank and helicopter clips.
    static std::vector<std::string> soldierClipNames();
    static std::vector<std::string> tankClipNames();
    static std::vector<std::string> helicopterClipNames();
    // Part names each kind of model must provide.
    static std::vector<std::string> soldierParts();
    static std::vector<std::string> tankParts();
    static std::vector<std::string> helicopterParts();
};

}  // namespace dm
