#pragma once
// The victory sound: a while after its object is first shown it plays one of the winning
// clips and, once that has sounded, one of the follow-up clips, on the object's audio source.
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/World.h"
#include "platform/time/Sequence.h"

namespace dm {

class PLayGameWonSOund : public eng::Behaviour {
  public:
    std::vector<eng::ClipPtr> GameWonSounds;  // one of these first
    std::vector<eng::ClipPtr> SecondSound;    // then one of these

    void Start() override;

  private:
    eng::Sequence PlaySounds();
};

}  // namespace dm
