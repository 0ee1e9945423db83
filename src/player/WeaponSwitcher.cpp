/*
 * Runs the weapon menu: pages turned by the left and right buttons, held and single fire, and the
 * way to the store. The open page is not kept in a field but read from which page object is
 * active, so the show calls change state as well as the picture. Each stock exists twice, as a
 * limit field and as a saved count in Prefs, and use lowers both. Gun and missile shots go to the
 * WeaponController of Tank or Player, as currentPlayer decides.
 */
#include "player/WeaponSwitcher.h"

#include <algorithm>
#include <string>

#include "core/PrefKeys.h"
#include "core/SoundController.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/Time.h"
#include "platform/ui/UIText.h"
#include "player/CurrentJoysticStatus.h"
#include "player/PlayerHealth.h"
#include "player/Switch2MainPlayer.h"
#include "player/UniversalController.h"
#include "player/WeaponController.h"

namespace dm {

namespace {

void show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (eng::GameObject* g = go.get()) g->SetActive(on);
}

bool shown(const eng::Ref<eng::GameObject>& go) {
    eng::GameObject* g = go.get();
    // activeSelf is the object's own flag, so a page under a hidden parent still counts as shown.
    return g && g->activeSelf();
}

void write(const eng::Ref<eng::UIText>& label, const std::string& text) {
    if (eng::UIText* t = label.get()) t->text = text;
}

WeaponController* gunsOf(const eng::Ref<eng::GameObject>& go) {
    eng::GameObject* g = go.get();
    return g ? g->GetComponent<WeaponController>() : nullptr;
}

// Lowers a stored count by one, never below zero.
void spendStored(const std::string& key) {
    // A key that was never saved reads as 0 and is written back as 0.
    eng::Prefs::SetInt(key, std::max(0, eng::Prefs::GetInt(key, 0) - 1));
}

void clickSound() {
    if (UniversalController* u = UniversalController::InstanceIfExists())
        if (Soundhandler* h = u->sounds.get()) h->PlayclickSound();
}

}  // namespace

void WeaponSwitcher::Awake() {
    can_rocketFire = true;
    is_Joystic1 = true;
    // Registered in Awake, so that other components can reach the switcher by the time their Start
    // runs.
    UniversalController::Instance()->weapon_switcher = this;
}

void WeaponSwitcher::Start() {
    total_medi_pack = eng::Prefs::GetInt(keys::medic_pack_count, 0);
    total_missile_pack = eng::Prefs::GetInt(keys::saved_missiles, 0);
    total_air_strike_pack = eng::Prefs::GetInt(keys::air_strike_count, 0);
    // At 0, a right click on the rockets page opens the store until something raises the limit.
    rocket_limit = 0;
    write(airstrike_Left, std::to_string(air_strike_limit));
    write(health_left, std::to_string(health_refil_limit));
    write(label, "Machine");
    write(ammosLeft, std::to_string(rocket_limit));
    show(health, false);
    show(machine_gun, false);
    show(air_strike_pack, false);
    // The click handlers read these flags, so this makes rockets the opening page.
    show(rockets, true);
}

void WeaponSwitcher::Update() {
    if (!canFire) return;
    // Held fire is throttled: more than 0.2 s must pass between volleys, which allows fewer than
    // five a second.
    if (eng::Time::time() - fireTimer > 0.2f) {
        check_Fire_pos();
        fireTimer = eng::Time::time();
    }
}

void WeaponSwitcher::OnPressedState() {
    canFire = true;
    // Starting the timer at the press puts the first held volley 0.2 s later; an immediate one
    // comes from Fire.
    fireTimer = eng::Time::time();
}

void WeaponSwitcher::OnReleaseState() {
    canFire = false;
}

// Looks at neither canFire nor the timer, so each call is one volley.
void WeaponSwitcher::Fire() {
    check_Fire_pos();
}

void WeaponSwitcher::check_Fire_pos() {
    if (currentPlayer == playerType::Tank) {
        // The tank fires both of its guns.
        if (WeaponController* w = gunsOf(Tank)) {
            w->LaunchWeapon(1);
            w->LaunchWeapon(2);
        }
    } else if (WeaponController* w = gunsOf(Player)) {
        // With doubleMachine set, the WeaponController may turn this into slot 2.
        w->LaunchWeapon(1);
    }
}

void WeaponSwitcher::check_Missile_pos() {
    WeaponController* w = gunsOf(currentPlayer == playerType::Tank ? Tank : Player);
    if (w) w->LaunchWeapon(0);
}

void WeaponSwitcher::leftClick() {
    clickSound();
    // Only the first active page in this order counts, so the machine gun decides when another
    // page is active too.
    if (shown(machine_gun)) {
        write(label, "Rockets");
        show(rockets, true);
        show(machine_gun, false);
        show(left, false);
        write(ammosLeft, std::to_string(rocket_limit));
    } else if (shown(air_strike_pack)) {
        write(label, "Machine");
        show(machine_gun, true);
        // The machine gun has no stock here, so its counter is blank.
        write(ammosLeft, "");
        show(right, true);
    } else if (shown(health)) {
        write(label, "Air strike");
        show(air_strike_pack, true);
        show(right, true);
        write(ammosLeft, std::to_string(air_strike_limit));
    }
    // The rockets page is the first: nothing lies left of it.
}

void WeaponSwitcher::rightClick() {
    clickSound();
    // On the machine gun page the right button only clicks.
    if (shown(machine_gun)) return;
    if (shown(rockets)) {
        // An empty stock leads to the store, which also stops time, instead of a shot.
        if (rocket_limit <= 0) {
            selectSotre();
            return;
        }
        if (!can_rocketFire) {
            // The launcher is not ready: try again in a second.
            Invoke("enable_rocket", 1.f);
            return;
        }
        check_Missile_pos();
        --rocket_limit;
        // The limit and the saved count fall together: 3 and 7 become 2 and 6.
        spendStored(keys::saved_missiles);
        write(ammosLeft, std::to_string(rocket_limit));
    } else if (shown(air_strike_pack)) {
        write(label, "Health");
        show(health, true);
        show(air_strike_pack, false);
        show(right, false);
        write(ammosLeft, std::to_string(health_refil_limit));
    }
}

void WeaponSwitcher::airstrike_fire() {
    if (air_strike_limit <= 0) {
        selectSotre();
        return;
    }
    // AirStrikeWeapon works through the registry and not through the guns, so Tank's controller
    // serves for either player type.
    if (WeaponController* w = gunsOf(Tank)) w->AirStrikeWeapon();
    --air_strike_limit;
    spendStored(keys::air_strike_count);
    write(airstrike_Left, std::to_string(air_strike_limit));
}

void WeaponSwitcher::health_consume() {
    if (health_refil_limit <= 0) {
        selectSotre();
        return;
    }
    PlayerHealth* body = nullptr;
    if (UniversalController* u = UniversalController::InstanceIfExists())
        body = u->playerHealth.get();
    // The scene is searched only when the registry yields no PlayerHealth.
    if (!body) body = eng::World::current().findObjectOfType<PlayerHealth>();
    if (body) body->resetPlayerHealth();
    --health_refil_limit;
    spendStored(keys::medic_pack_count);
    write(health_left, std::to_string(health_refil_limit));
}

void WeaponSwitcher::selectSotre() {
    // This class does not set the scale back to 1, so whatever closes the store has to.
    eng::Time::setTimeScale(0.f);
    show(storePanel, true);
    // is_Joystic1 remembers which stick was in use before the store hid it; with neither shown it
    // keeps its value.
    if (shown(joystic)) {
        show(joystic, false);
        is_Joystic1 = true;
    } else if (shown(joystic2)) {
        show(joystic2, false);
        is_Joystic1 = false;
    }
}

void WeaponSwitcher::disableSorePopUp() {
    show(ammo_finish, false);
}

void WeaponSwitcher::disableStorePOP() {
    show(ammo_finish, false);
}

void WeaponSwitcher::Skip_btnListener() {
    show(skip_btn, false);
    if (UniversalController* u = UniversalController::InstanceIfExists())
        if (Switch2MainPlayer* s = u->switch2MainPlayer.get()) s->enablePlayer();
}

void WeaponSwitcher::enable_rocket() {
    // Reached by the delayed call from rightClick. The refused shot is not repeated, so the player
    // has to click again.
    can_rocketFire = true;
}

// Changes two things together: which guns fire and which joystick is flagged as in use. Without a
// registry only the guns change.
void WeaponSwitcher::setPlayer_asTank() {
    currentPlayer = playerType::Tank;
    if (UniversalController* u = UniversalController::InstanceIfExists())
        if (CurrentJoysticStatus* j = u->currentJoystic.get()) j->joystic1 = false;
}

void WeaponSwitcher::setPlayer_asCharacter() {
    currentPlayer = playerType::Character;
    if (UniversalController* u = UniversalController::InstanceIfExists())
        if (CurrentJoysticStatus* j = u->currentJoystic.get()) j->joystic1 = true;
}

}  // namespace dm
