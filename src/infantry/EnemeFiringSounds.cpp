/*
 * Plays clips through the audio source on the same object. Each play method goes through playOn,
 * which stays silent without a clip, with sound off or without a source. Awake puts this object
 * into a shared registry slot, so a bank that wakes later takes the place of an earlier one.
 */
#include "infantry/EnemeFiringSounds.h"

#include "core/Constants.h"
#include "player/UniversalController.h"

namespace dm {

namespace {

// Plays clip once on the object's own audio source, only with sound on.
void playOn(const eng::Behaviour& owner, const eng::ClipPtr& clip, float volume) {
    if (!clip || !Constants::isSoundOn()) return;
    if (eng::AudioSource* src = owner.GetComponent<eng::AudioSource>())
        src->PlayOneShot(clip, volume);
}

}  // namespace

void EnemeFiringSounds::Awake() {
    UniversalController::Instance()->enemy_sound = this;
}

void EnemeFiringSounds::take_posSound() {
    playOn(*this, go_sound, 1.f);
}

void EnemeFiringSounds::HeliSounds() {
    playOn(*this, heli_Sounds, 1.f);
}

void EnemeFiringSounds::playFireSound() {
    // Shots play at a tenth of the volume passed for the other clips.
    playOn(*this, sound_fire, 0.1f);
}

void EnemeFiringSounds::play_tankMoveSound() {
    playOn(*this, tankMove, 1.f);
}

void EnemeFiringSounds::playDeathSound() {
    playOn(*this, sound_die, 1.f);
}

}  // namespace dm
