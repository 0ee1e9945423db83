#pragma once
// An ammunition pick-up for the player's character.
#include "platform/audio/AudioSource.h"

namespace dm {

class PickUpHandler : public eng::Behaviour {
  public:
    int ammosQuantity = 10;    // not read
    int pickupType = 0;        // not read
    eng::ClipPtr pickUpSound;  // played when picked up

    // Gives the player's ammunition manager 8 rounds.
    void OnTriggerEnter(eng::Collider* other) override;
};

}  // namespace dm
