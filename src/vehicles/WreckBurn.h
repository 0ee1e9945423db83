#pragma once
// A vehicle's wreck: it tumbles as a loose body for a moment, then lies still and burns out.
// Once settled its body leaves the physics world (the burning hulk stops no rounds); its fire
// and smoke keep going until burnSeconds, then die down, and the wreck goes once the last
// particle has.
#include "platform/scene/World.h"

namespace dm {

class WreckBurn : public eng::Behaviour {
  public:
    float settleSeconds = 3.6f;  // seconds it moves as a loose body
    float burnSeconds = 14.f;    // seconds from the kill until its fire stops
    float goneSeconds = 18.f;    // seconds from the kill until it is removed at the latest
    float landSeconds = 0.f;     // longer still while it falls: it settles once down (or then)

    // True while its fire is still burning.
    bool burning() const;

    void Start() override;
    void Update() override;

  private:
    float age_ = 0.f;
    bool settled_ = false;
    bool burntOut_ = false;
};

// Rides on an aircraft shot out of the sky: after `after` seconds of its fall it is swapped for
// its burning wreck (the template `wreck`), placed where it is and moving on as it moved.
class FallWreck : public eng::Behaviour {
  public:
    std::string wreck;
    float after = 0.7f;

    void Update() override;

  private:
    float age_ = 0.f;
    bool done_ = false;
};

}  // namespace dm
