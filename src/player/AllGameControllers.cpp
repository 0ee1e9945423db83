/*
 * Keeps one controller selected by id and passes fire requests to it. Awake publishes this object
 * through the GameController, and both Awake and Start select id 0. One id indexes both the
 * controller list and the camera list, and either may be shorter or hold empty entries. Swapping
 * between machine gun and rocket launcher is a separate path that leaves the selected id alone: it
 * hides one weapon, retargets the minimap and carries the aim across.
 */
#include "player/AllGameControllers.h"

#include "core/GameController.h"
#include "platform/kits/Minimap.h"
#include "platform/kits/ProjectileLauncher.h"
#include "player/MouseLookingMachineTovik.h"
#include "player/WeaponController.h"

namespace dm {

namespace {

void setActive(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

eng::GameObject* objectOf(const eng::Ref<WeaponController>& c) {
    WeaponController* w = c.get();
    return w ? w->gameObject() : nullptr;
}

}  // namespace

void AllGameControllers::Awake() {
    GameController::Instance()->refAllController = this;
    setCurrentControllerId(0);
}

void AllGameControllers::Start() {
    setCurrentControllerId(0);
}

// The outgoing pair is switched off before the incoming pair goes on, so selecting the current id
// again still leaves it active. Other entries are not touched.
void AllGameControllers::setCurrentControllerId(int id) {
    // A negative id becomes a huge unsigned value here, so -1 fails the bounds checks and selects
    // nothing.
    const auto cur = size_t(currentcontrollerId);
    if (cur < allControllersCameras.size()) setActive(allControllersCameras[cur].get(), false);
    if (cur < allControllers.size()) setActive(objectOf(allControllers[cur]), false);
    currentcontrollerId = id;
    const auto next = size_t(id);
    if (next < allControllersCameras.size()) setActive(allControllersCameras[next].get(), true);
    if (next < allControllers.size()) setActive(objectOf(allControllers[next]), true);
    enableControllerWRTId();
}

// Only ever switches the rig on; leaving id 0 does not switch it off here.
void AllGameControllers::enableControllerWRTId() {
    if (currentcontrollerId == 0) setActive(mainThirdPerson.get(), true);
}

WeaponController* AllGameControllers::getCurrentController() const {
    const auto cur = size_t(currentcontrollerId);
    return cur < allControllers.size() ? allControllers[cur].get() : nullptr;
}

int AllGameControllers::getCurrentControllerId() const {
    return currentcontrollerId;
}

bool AllGameControllers::fire(int slot) {
    WeaponController* c = getCurrentController();
    return c && c->LaunchWeapon(slot);
}

void AllGameControllers::FireRocketLauncher() {
    if (WeaponController* c = getCurrentController()) c->RocketFire();
}

void AllGameControllers::setControllerPosition(eng::Transform* t, int id) {
    if (!t || id < 0 || size_t(id) >= allControllers.size()) return;
    if (eng::GameObject* go = objectOf(allControllers[size_t(id)]))
        go->transform()->setPosition(t->position());
}

void AllGameControllers::setInitialMissiles(const std::vector<int>& values) {
    // Stops at the shorter list: with five controllers and three values, controllers 3 and 4 keep
    // their counts.
    for (size_t i = 0; i < allControllers.size() && i < values.size(); ++i)
        if (WeaponController* c = allControllers[i].get()) c->initialMissileCount = values[i];
}

void AllGameControllers::SwitchGun(int id) {
    WeaponController* c = getCurrentController();
    if (id == 0) {
        if (c) c->HideRocketLauncher();
        ChangeMapMaker(MiniMap.get(), false);
        SwitchCamera(false);
    } else if (id == 1) {
        if (c) c->HideMachineGuns();
        ChangeMapMaker(MiniMap.get(), true);
        SwitchCamera(true);
    }
}

void AllGameControllers::ChangeMapMaker(eng::GameObject* map, bool rocket) {
    // The minimap follows whichever weapon is manned; without a minimap there is nothing to do.
    if (!map) return;
    eng::Transform* follow = rocket ? RocketLauncher.get() : MiniGun.get();
    if (auto* m = map->GetComponentInChildren<eng::Minimap>(true)) m->follow = follow;
}

// Copies the aim angles from the weapon being left, so the one taken over starts out facing the
// same way. Nothing is copied unless both weapons and both aim components exist.
void AllGameControllers::SwitchCamera(bool rocket) {
    eng::Transform* gun = MiniGun.get();
    eng::Transform* launcher = RocketLauncher.get();
    if (!gun || !launcher) return;
    auto* gunAim = gun->gameObject()->GetComponent<MouseLookingMachineTovik>();
    auto* rocketAim = launcher->gameObject()->GetComponent<MouseLookingMachineTovik>();
    if (!gunAim || !rocketAim) return;
    MouseLookingMachineTovik* taken = rocket ? rocketAim : gunAim;
    const MouseLookingMachineTovik* left = rocket ? gunAim : rocketAim;
    taken->rotationX = left->rotationX;
    taken->rotationY = left->rotationY;
}

// Works by clearing the active flag on the launcher components, not by deactivating their objects;
// ShowCrossHair sets the same flags again.
void AllGameControllers::HideCrossHair() {
    for (eng::Transform* t : {R_L_CrossHair.get(), MiniGun.get()})
        if (t)
            if (auto* l = t->gameObject()->GetComponent<eng::ProjectileLauncher>())
                l->active = false;
}

void AllGameControllers::ShowCrossHair() {
    for (eng::Transform* t : {R_L_CrossHair.get(), MiniGun.get()})
        if (t)
            if (auto* l = t->gameObject()->GetComponent<eng::ProjectileLauncher>())
                l->active = true;
}

}  // namespace dm
