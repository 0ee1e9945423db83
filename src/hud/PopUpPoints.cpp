/*
 * Turns the player's first entry into a trigger into a HUD message, and can switch controller once
 * that message is confirmed.
 */
#include "hud/PopUpPoints.h"

#include "core/Names.h"
#include "hud/UIController.h"
#include "platform/physics/Collider.h"
#include "player/PlayerEventListener.h"

namespace dm {

void PopUpPoints::OnTriggerEnter(eng::Collider* other) {
    if (isCrossed || !other) return;
    eng::GameObject* go = other->gameObject();
    if (!go->CompareTag(tags::Player) && !go->GetComponent<PlayerEventListener>()) return;
    UIController* hud = eng::FindObjectOfType<UIController>();
    if (isEventBased) {
        isCrossed = true;
        // Passing this object lets the pop-up send EventreceiverCB back on OK.
        if (hud) hud->ShowRunTimePopup(msg, gameObject());
        return;
    }
    if (hud) {
        if (!msg.empty())
            hud->ShowRunTimePopup(msg);
        else
            hud->ShowRunTimePopup(3);
    }
    isCrossed = true;
}

void PopUpPoints::EventreceiverCB() {
    // Other ids leave the controller alone. WeaponSwitcher toggles, so naming the active
    // controller returns to controller 0.
    if (id < 1 || id > 3) return;
    if (UIController* hud = eng::FindObjectOfType<UIController>()) hud->WeaponSwitcher(id);
}

}  // namespace dm
