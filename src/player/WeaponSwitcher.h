#pragma once
// Weapon menu of the older soldier/tank pair: machine gun, rockets, air strike and health
// pages, with a store for empty stocks.
#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class store;

class WeaponSwitcher : public eng::Behaviour {
    ENG_METHODS(WeaponSwitcher, eng::Behaviour) {
        t.add("enable_rocket", &WeaponSwitcher::enable_rocket);
    }

    // Who is manned.
    enum class playerType : int { Character = 0, Tank = 1 };

    eng::Ref<eng::GameObject> skip_btn;                // intro skip button
    playerType currentPlayer = playerType::Character;  // who is manned
    bool can_rocketFire = false;                       // a missile may be fired
    bool is_Joystic1 = false;                   // the first joystick was shown before the store
    eng::Ref<eng::GameObject> machine_gun;      // menu page
    eng::Ref<eng::GameObject> rockets;          // menu page
    eng::Ref<eng::GameObject> air_strike_pack;  // menu page
    eng::Ref<eng::GameObject> left;             // left arrow button
    eng::Ref<eng::GameObject> right;            // right arrow button
    eng::Ref<eng::GameObject> Tank;             // the tank with its weapon controller
    eng::Ref<eng::GameObject> Player;           // the character with its weapon controller
    eng::Ref<eng::GameObject> health;           // menu page
    eng::Ref<eng::GameObject> ammo_finish;      // out-of-ammunition pop-up
    eng::Ref<eng::UIText> label;                // page name
    eng::Ref<eng::UIText> ammosLeft;            // count of the page
    eng::Ref<eng::UIText> airstrike_Left;       // air strikes left
    eng::Ref<eng::UIText> health_left;          // medi-packs left
    bool canFire = false;                       // the fire button is held
    float fireTimer = 0.f;                      // time of the last shot
    eng::Ref<eng::GameObject> joystic;          // first joystick
    eng::Ref<eng::GameObject> storePanel;       // the store
    eng::Ref<eng::GameObject> joystic2;         // second joystick
    int rocket_limit = 0;                       // missiles left
    int air_strike_limit = 0;                   // air strikes left
    int health_refil_limit = 0;                 // medi-packs left
    int total_medi_pack = 0;                    // stored medi-packs
    int total_missile_pack = 0;                 // stored missiles
    int total_air_strike_pack = 0;              // stored air strikes
    eng::Ref<store> storre;                     // the older store

    // Allows missiles and registers in the older registry.
    void Awake() override;
    // Reads the stored counts and sets the first page.
    void Start() override;
    // Fires every 0.2 s while the fire button is held.
    void Update() override;
    // Fire button pressed.
    void OnPressedState();
    // Fire button released.
    void OnReleaseState();
    // One shot.
    void Fire();
    // Fires the gun of the manned side.
    void check_Fire_pos();
    // Fires the missile of the manned side.
    void check_Missile_pos();
    // Previous page.
    void leftClick();
    // Next page, or the page's action.
    void rightClick();
    // Calls an air strike.
    void airstrike_fire();
    // Uses a medi-pack.
    void health_consume();
    // Opens the store and hides the active joystick.
    void selectSotre();
    // Hides the out-of-ammunition pop-up.
    void disableSorePopUp();
    // Hides the out-of-ammunition pop-up.
    void disableStorePOP();
    // Skips the intro.
    void Skip_btnListener();
    // Allows missiles again.
    void enable_rocket();
    // The tank is manned.
    void setPlayer_asTank();
    // The character is manned.
    void setPlayer_asCharacter();
};

}  // namespace dm
