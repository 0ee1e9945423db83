#pragma once
// Enemy sound bank of the older scenes.
#include "platform/audio/AudioSource.h"

namespace dm {

class EnemeFiringSounds : public eng::Behaviour {
  public:
    eng::ClipPtr sound_fire;   // shot
    eng::ClipPtr sound_die;    // death
    eng::ClipPtr tankMove;     // tank engine
    eng::ClipPtr heli_Sounds;  // helicopters
    eng::ClipPtr go_sound;     // take-position call

    // Registers in the older registry.
    void Awake() override;
    // The take-position call.
    void take_posSound();
    // The helicopters.
    void HeliSounds();
    // A shot.
    void playFireSound();
    // The tank engine.
    void play_tankMoveSound();
    // A death.
    void playDeathSound();
};

}  // namespace dm
