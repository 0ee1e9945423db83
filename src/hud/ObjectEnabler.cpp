/*
 * Switches on a list of objects when the player enters the trigger, once only.
 */
#include "hud/ObjectEnabler.h"

#include "core/Names.h"
#include "platform/physics/Collider.h"
#include "player/PlayerEventListener.h"

namespace dm {

void ObjectEnabler::OnTriggerEnter(eng::Collider* other) {
    if (isCrossed || !other) return;
    eng::GameObject* go = other->gameObject();
    // Other colliders leave before isCrossed is set, so they cannot use up the zone.
    if (!go->CompareTag(tags::Player) && !go->GetComponent<PlayerEventListener>()) return;
    for (const auto& o : objToShow)
        if (o) o->SetActive(true);
    isCrossed = true;
}

}  // namespace dm
