/*
 * Swaps control between the character and a tank by toggling their objects, cameras and controls,
 * and tells the weapon menu which one is active. Awake registers the component, Start puts the
 * tank side away, and each switchPlayer call then flips isTank_active. Start leaves the
 * character's objects as the scene has them.
 */
#include "player/PlayerStatus.h"

#include "core/Names.h"
#include "player/UniversalController.h"
#include "player/WeaponSwitcher.h"

namespace dm {

namespace {

// Tolerates an unset reference, so a scene may leave out some of the objects.
void show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* g = go.get()) g->SetActive(on);
}

WeaponSwitcher* menu() {
    UniversalController* u = UniversalController::InstanceIfExists();
    // Null without a registry or a menu; the switch then goes ahead without telling the menu.
    return u ? u->weapon_switcher.get() : nullptr;
}

}  // namespace

void PlayerStatus::Awake() {
    UniversalController::Instance()->player_status = this;
}

void PlayerStatus::Start() {
    show(slider, false);
    show(tank_control, false);
    show(tank_Camera, false);
    isTank_active = false;
}

void PlayerStatus::switchPlayer() {
    if (!isTank_active) {
        if (WeaponSwitcher* w = menu()) w->setPlayer_asTank();
        // Boarding gives the tank the Player tag, and leaving sets it back to Untagged.
        if (eng::GameObject* t = tank.get()) t->tag = tags::Player;
        show(slider, true);
        show(tank_control, true);
        show(tank_Camera, true);
        show(player_control, false);
        show(player_Camera, false);
        show(player, false);
    } else {
        if (eng::GameObject* t = tank.get()) t->tag = tags::Untagged;
        if (WeaponSwitcher* w = menu()) w->setPlayer_asCharacter();
        show(slider, false);
        show(tank_control, false);
        show(player_control, true);
        show(player, true);
        show(tank_Camera, false);
        show(player_Camera, true);
        // The character comes back half a metre below the marker.
        if (eng::GameObject* p = player.get())
            if (eng::Transform* at = playerPOS.get())
                p->transform()->setLocalPosition(at->position() - glm::vec3(0.f, 0.5f, 0.f));
    }
    // Flipped last, since the branch above depends on the state before the switch.
    isTank_active = !isTank_active;
}

}  // namespace dm
