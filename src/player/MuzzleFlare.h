#pragma once
// The flash at a muzzle for one shot: a star of flame that turns, swells and fades each frame
// so that no two shots look alike, with a spray of sparks (a child particle system). It is
// gone within a few frames; a held trigger keeps lighting new ones.
#include <cstdint>

#include "platform/core/Random.h"
#include "platform/scene/World.h"

namespace dm {

class MuzzleFlare : public eng::Behaviour {
  public:
    MuzzleFlare();

    float life = 0.05f;  // seconds the star shows
    float size = 1.f;    // scale of the star at its largest

    // True while the star is still showing.
    bool showing() const { return age_ < life; }

    void Start() override;
    void Update() override;

  private:
    void pose();
    eng::Rng rng_;
    float age_ = 0.f;
};

}  // namespace dm
