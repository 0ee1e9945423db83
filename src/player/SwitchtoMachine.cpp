/*
 * Plays a sound, toggles the player's switch through the registry and alerts the enemies, as three
 * independent steps: each goes ahead even if an earlier one finds its object absent.
 */
#include "player/SwitchtoMachine.h"

#include "core/Names.h"
#include "infantry/EnemyHealth.h"
#include "platform/graphics/Camera.h"
#include "player/PlayerStatus.h"
#include "player/UniversalController.h"

namespace dm {

void SwitchtoMachine::switch_toTank() {
    if (eng::Camera* cam = eng::Camera::main())
        if (auto* src = cam->gameObject()->GetComponent<eng::AudioSource>())
            if (run) src->PlayOneShot(run);
    // A scene without a registry, or with no status entered in it, skips the toggle.
    if (UniversalController* u = UniversalController::InstanceIfExists())
        if (PlayerStatus* s = u->player_status.get()) s->switchPlayer();
    // Every enemy wakes up: tanks attack, helicopters take off.
    for (eng::GameObject* e : eng::GameObject::FindGameObjectsWithTag(tags::Enemy))
        if (auto* h = e->GetComponent<EnemyHealth>()) h->alertSelf();
}

}  // namespace dm
