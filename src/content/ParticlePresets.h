#pragma once
// Ready-made effects: each function configures a particle system (and, for the composite
// ones, adds child objects with systems of their own). One-shot effects destroy their object
// when their last particle dies; set stopAction to None to keep one for replaying.
#include <string>
#include <vector>

#include "platform/kits/ParticleSystem.h"

namespace dm {

class ParticlePresets {
  public:
    // A short star of hot particles along the local +Z axis (the barrel's direction).
    static void muzzleFlash(eng::ParticleSystem& ps);
    // One fast bright streak along local +Z, stretched by its speed.
    static void tracerSpark(eng::ParticleSystem& ps);
    // A blast: a flash ("Flash"), a fireball, flying embers ("Sparks"), falling chunks
    // ("Debris") and a rolling cloud ("Smoke"); the big one has lingering flames ("Fire").
    static void smallExplosion(eng::ParticleSystem& ps);
    static void bigExplosion(eng::ParticleSystem& ps);
    // A burning fire rising along local +Y, until stopped.
    static void fire(eng::ParticleSystem& ps);
    // A dark smoke column rising along local +Y, until stopped.
    static void smoke(eng::ParticleSystem& ps);
    // A puff of dust kicked up around the object.
    static void dustPuff(eng::ParticleSystem& ps);
    // Sparks bouncing off a hard surface, spraying along local +Z (the surface normal).
    static void hitSpark(eng::ParticleSystem& ps);
    // A small spurt of dust and dirt where a round strikes the ground, thrown up along local +Z
    // (the ground's normal) and falling back; white, to be tinted by the ground it comes from.
    static void groundHit(eng::ParticleSystem& ps);

    // A trail of pale smoke left behind a flying rocket or grenade, until stopped.
    static void rocketTrail(eng::ParticleSystem& ps);

    // Configures by name ("muzzle_flash", "tracer_spark", "small_explosion", "big_explosion",
    // "fire", "smoke", "dust_puff", "hit_spark", "ground_hit", "rocket_trail"); false (with a
    // warning) for another name.
    static bool apply(const std::string& name, eng::ParticleSystem& ps);
    // Every name apply() knows.
    static std::vector<std::string> names();
};

}  // namespace dm
