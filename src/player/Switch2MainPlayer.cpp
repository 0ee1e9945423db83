/*
 * Ends the intro by showing the battle controls, waking the enemy group, swapping cameras and
 * removing the intro's own hierarchy.
 */
#include "player/Switch2MainPlayer.h"

#include "infantry/StandingTerroristFiring.h"
#include "platform/graphics/Camera.h"
#include "player/UniversalController.h"

namespace dm {

namespace {

void show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* g = go.get()) g->SetActive(on);
}

}  // namespace

void Switch2MainPlayer::Start() {
    UniversalController::Instance()->switch2MainPlayer = this;
}

void Switch2MainPlayer::enablePlayer() {
    show(skip_btn, false);
    show(fire, true);
    show(weapon_menu, true);
    show(movejoysticc1, true);
    show(pause_btn, true);
    // Looked up at the hand-over itself, so whatever terrot held before is replaced.
    terrot = eng::World::current().findObjectOfType<StandingTerroristFiring>();
    if (StandingTerroristFiring* t = terrot.get()) t->activateTerrorist();
    if (eng::Camera* c = mainPlayer.get()) c->setEnabled(true);
    if (eng::Camera* c = fakePlayer.get()) c->setEnabled(false);
    // Takes down everything under this component's root, so it comes last, and objects needed in
    // play must not sit below that root.
    eng::World::current().destroy(transform()->root()->gameObject());
}

}  // namespace dm
