/*
 * Holds the game at time scale 0 until the tap, then starts the helicopter sounds at once and the
 * take-position call six seconds later, after which the overlay destroys itself.
 */
#include "player/TaptoPlay.h"

#include "core/SoundController.h"
#include "infantry/EnemeFiringSounds.h"
#include "platform/time/Time.h"
#include "player/UniversalController.h"

namespace dm {

namespace {

EnemeFiringSounds* enemySounds() {
    UniversalController* u = UniversalController::InstanceIfExists();
    return u ? u->enemy_sound.get() : nullptr;
}

}  // namespace

void TaptoPlay::Start() {
    if (eng::GameObject* j = joystic.get()) j->SetActive(false);
    eng::Time::setTimeScale(0.f);
}

void TaptoPlay::tapToStart() {
    // Deactivated rather than destroyed, because the delayed call below still needs this
    // component.
    gameObject()->SetActive(false);
    if (EnemeFiringSounds* s = enemySounds()) s->HeliSounds();
    eng::Time::setTimeScale(1.f);
    if (UniversalController* u = UniversalController::InstanceIfExists())
        if (Soundhandler* h = u->sounds.get()) h->PlayclickSound();
    // The string must match the name registered in ENG_METHODS.
    Invoke("play_moveSound", 6.f);
}

void TaptoPlay::play_moveSound() {
    if (EnemeFiringSounds* s = enemySounds()) s->take_posSound();
    eng::World::current().destroy(gameObject(), 2.f);
}

}  // namespace dm
