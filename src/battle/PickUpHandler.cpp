/*
 * Reacts to the player touching an ammunition pick-up by adding rounds and playing a sound.
 */
#include "battle/PickUpHandler.h"

#include "core/Constants.h"
#include "core/Names.h"
#include "platform/physics/Collider.h"
#include "player/WeaponAmmoManagerCS.h"

namespace dm {

void PickUpHandler::OnTriggerEnter(eng::Collider* other) {
    if (!other || other->gameObject()->tag != tags::Player) return;
    if (auto* ammo = other->gameObject()->GetComponent<WeaponAmmoManagerCS>()) ammo->AddAmmos(8);
    // The sound does not depend on an ammunition manager having been found.
    if (Constants::isSoundOn() && pickUpSound)
        eng::AudioSource::PlayClipAtPoint(pickUpSound, transform()->position());
}

}  // namespace dm
