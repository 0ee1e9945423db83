/*
 * Fires the player's guns by slot and swaps which gun models are visible. LaunchWeapon reports
 * success and tells the RunHandler only when the launcher accepted the shot. The F key takes the
 * way through the HUD instead of calling LaunchWeapon here. The launcher model is animated
 * separately, by the messages RocketFire and MakeGunIdle send.
 */
#include "player/WeaponController.h"

#include "battle/AirStrikeController.h"
#include "core/GameController.h"
#include "hud/UIController.h"
#include "infantry/RunHandler.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/kits/ProjectileLauncher.h"
#include "platform/time/Time.h"
#include "player/AllGameControllers.h"
#include "player/UniversalController.h"

namespace dm {

namespace {

eng::ProjectileLauncher* launcherOf(eng::GameObject* go) {
    if (!go) return nullptr;
    if (auto* l = go->GetComponent<eng::ProjectileLauncher>()) return l;
    // A slot that holds several guns fires the one that is shown.
    if (auto* l = go->GetComponentInChildren<eng::ProjectileLauncher>()) return l;
    // Last resort: a launcher on an inactive child.
    return go->GetComponentInChildren<eng::ProjectileLauncher>(true);
}

}  // namespace

void WeaponController::Update() {
    if (!desktopKeys) return;
    // Missiles are stock: F goes through the HUD's rocket button, which spends one only when
    // it leaves. Without a HUD, or while the game stands still, F fires nothing.
    if (eng::Input::GetKey("F") && eng::Time::timeScale() > 0.f) {
        // The search repeats as long as hud_ is empty, so a HUD that appears late is still picked
        // up.
        if (!hud_) hud_ = eng::FindObjectOfType<UIController>();
        AllGameControllers* set = GameController::Instance()->refAllController.get();
        // With a controller set present, only its current controller answers F; otherwise several
        // of these components could press the button for one key.
        if (hud_ && (!set || set->getCurrentController() == this))
            hud_->ButtonClicks("RocketFired");
    }
    if (eng::Input::GetKey("G")) {
        LaunchWeapon(1);
        LaunchWeapon(2);
    }
}

bool WeaponController::LaunchWeapon() {
    if (CurrentWeapon < 0 || size_t(CurrentWeapon) >= WeaponLists.size()) return false;
    auto* l = launcherOf(WeaponLists[size_t(CurrentWeapon)].get());
    if (!l || !l->Shoot()) return false;
    // A shot gives the player away (unless the silencer is on).
    if (RunHandler* r = RunHandler::current()) r->Running();
    return true;
}

bool WeaponController::LaunchWeapon(int index) {
    // The upper bound is exclusive, so this draws 1 or 2. An index of 2 passed in directly is
    // kept.
    if (index == 1 && doubleMachine) index = eng::Random::Range(1, 3);
    CurrentWeapon = index;
    return LaunchWeapon();
}

// Shoots slot 1 directly: CurrentWeapon keeps its value, doubleMachine is not consulted and the
// RunHandler is not told.
void WeaponController::LaunchWeaponn() {
    if (WeaponLists.size() > 1)
        if (auto* l = launcherOf(WeaponLists[1].get())) l->Shoot();
}

void WeaponController::RocketFire() {
    if (eng::GameObject* m = RocketLauncher.get()) m->SendMessage("Fire");
    Invoke("MakeGunIdle", 0.75f);
}

void WeaponController::MakeGunIdle() {
    if (eng::GameObject* m = RocketLauncher.get()) m->SendMessage("Reloading", 2.75f);
}

void WeaponController::AirStrikeWeapon() {
    if (UniversalController* u = UniversalController::InstanceIfExists())
        if (AirStrikeController* a = u->air_targets.get()) a->ShowAirstrike();
}

void WeaponController::HideMachineGuns() {
    if (eng::GameObject* m = RocketLauncher.get()) m->SetActive(true);
    // Starts at 1 because slot 0, the missiles, keeps its state.
    for (size_t i = 1; i < WeaponLists.size(); ++i)
        if (eng::GameObject* g = WeaponLists[i].get()) g->SetActive(false);
}

void WeaponController::HideRocketLauncher() {
    eng::GameObject* m = RocketLauncher.get();
    // Without a launcher model the machine guns stay as they are, whereas HideMachineGuns hides
    // them in any case.
    if (!m) return;
    m->SetActive(false);
    for (size_t i = 1; i < WeaponLists.size(); ++i)
        if (eng::GameObject* g = WeaponLists[i].get()) g->SetActive(true);
}

}  // namespace dm
