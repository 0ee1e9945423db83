#pragma once
// Passes a level's gun settings to the ammunition component beside it.
#include <vector>

#include "platform/scene/World.h"

namespace dm {

class WeaponAmmoManagerCS : public eng::Behaviour {
  public:
    int ammos = 5;      // not read
    int clipSize = 20;  // not read

    // Sends "setAmmosJS" with {gunId, clipSize, totalBullets}.
    void setAmmos(int gunId, int clipSize, int totalBullets);
    // Sends "addAmmosJS" with count.
    void AddAmmos(int count);
    // Sends "setDefaultGunsJS" with the gun ids.
    void setDefaultGuns(const std::vector<int>& gunsIndex);
};

}  // namespace dm
