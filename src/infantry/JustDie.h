#pragma once
// A part of a soldier that falls off on death.
#include <vector>

#include "battle/EngineForward.h"
#include "platform/audio/AudioSource.h"

namespace dm {

class JustDie : public eng::Behaviour {
    ENG_METHODS(JustDie, eng::Behaviour) { t.add("NowDie", &JustDie::NowDie); }

    eng::Ref<eng::Animator> anim;            // the part's animator
    std::vector<eng::ClipPtr> DieSound;      // death sounds
    eng::Ref<eng::AudioSource> audioSource;  // the part's audio source

    // Takes the animator and audio source.
    void Start() override;
    // Falls off and goes away.
    void NowDie();
};

}  // namespace dm
