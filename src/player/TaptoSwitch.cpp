/*
 * Freezes time and hides the stick on start; the tap hides the overlay, lets time run again and
 * plays a click if a sound handler is registered.
 */
#include "player/TaptoSwitch.h"

#include "core/SoundController.h"
#include "platform/time/Time.h"
#include "player/UniversalController.h"

namespace dm {

void TaptoSwitch::Start() {
    if (eng::GameObject* j = joystic.get()) j->SetActive(false);
    eng::Time::setTimeScale(0.f);
}

void TaptoSwitch::tapToStart() {
    gameObject()->SetActive(false);
    eng::Time::setTimeScale(1.f);
    if (UniversalController* u = UniversalController::InstanceIfExists())
        if (Soundhandler* h = u->sounds.get()) h->PlayclickSound();
}

}  // namespace dm
