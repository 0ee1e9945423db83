#pragma once
// Hit points of a launcher-kit target.
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"

namespace dm {

class DamageManager : public eng::Behaviour {
  public:
    std::vector<eng::ClipPtr> HitSound;  // hit sounds
    std::string Effect;                  // effect template spawned at death
    int HP = 0;                          // hit points

    // Takes d hit points.
    void ApplyDamage(int d);
    // Effect and removal.
    void Dead();
};

}  // namespace dm
