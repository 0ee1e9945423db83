#include "player/WeaponController.h"

#include "battle/AirStrikeController.h"
#include "infantry/RunHandler.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/kits/ProjectileLauncher.h"
#include "player/UniversalController.h"

namespace dm {

namespace {

eng::ProjectileLauncher* launcherOf(eng::GameObject* go) {
    if (!go) return nullptr;
    if (auto* l = go->GetComponent<eng::ProjectileLauncher>()) return l;
    return go->GetComponentInChildren<eng::ProjectileLauncher>(true);
}

}  // namespace

void WeaponController::Update() {
    if (!desktopKeys) return;
    if (eng::Input::GetKey("F")) LaunchWeapon(0);
    if (eng::Input::GetKey("G")) {
        LaunchWeapon(1);
        LaunchWeapon(2);
    }
}

void WeaponController::LaunchWeapon() {
    if (CurrentWeapon < 0 || size_t(CurrentWeapon) >= WeaponLists.size()) return;
    if (auto* l = launcherOf(WeaponLists[size_t(CurrentWeapon)].get()))
        if (l->Shoot())
            // A shot gives the player away (unless the silencer is on).
            if (RunHandler* r = RunHandler::current()) r->Running();
}

void WeaponController::LaunchWeapon(int index) {
    if (index == 1 && doubleMachine) index = eng::Random::Range(1, 3);
    CurrentWeapon = index;
    LaunchWeapon();
}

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
    for (size_t i = 1; i < WeaponLists.size(); ++i)
        if (eng::GameObject* g = WeaponLists[i].get()) g->SetActive(false);
}

void WeaponController::HideRocketLauncher() {
    eng::GameObject* m = RocketLauncher.get();
    if (!m) return;
    m->SetActive(false);
    for (size_t i = 1; i < WeaponLists.size(); ++i)
        if (eng::GameObject* g = WeaponLists[i].get()) g->SetActive(true);
}

}  // namespace dm
