#pragma once
// The names the game's code shares: scenes, tags and sound clips, each in one place, as
// PrefKeys.h keeps the settings keys. Clip names are those the clip library registers.
#include <string>

namespace dm::scenes {

inline const std::string Splash = "Splash";                  // persistent objects, then the menu
inline const std::string MainMenu = "MainMenu";              // menus, mission and level selection
inline const std::string Drenmoor = "Drenmoor";              // the battle
inline const std::string WeaponsUpgrade = "WeaponsUpgrade";  // the weapon upgrade screen
inline const std::string Store = "Store";                    // the store
inline const std::string StartMenu = "StartMenu";  // asked for by the older exit button; not built

}  // namespace dm::scenes

namespace dm::tags {

inline const std::string Untagged = "Untagged";  // the default; also what a dead target becomes
inline const std::string Player = "Player";      // the player's side: bases, rig, soldier
inline const std::string Enemy = "Enemy";        // every living enemy
inline const std::string EnemyBullet = "EnemyBullet";
inline const std::string Obstacle = "Obstacle";    // props the player's shots also hit
inline const std::string Particle = "Particle";    // effects, ignored by hits
inline const std::string SideCheck = "SideCheck";  // an enemy's marker for the hit-side zones
inline const std::string BarToLook = "BarToLook";  // what enemy health bars face
inline const std::string WeaponManager = "WeaponManager";  // receives the cross-hair messages
inline const std::string MainCamera = "MainCamera";
inline const std::string PauseUI = "PauseUI";  // the pause panel while it is up
inline const std::string Shield = "Shield";  // the base shield: stops enemy fire, not the player's
inline const std::string Hillside = "Hillside";  // the hills round the field: shots burst on them

}  // namespace dm::tags

namespace dm::clips {

// Music and interface.
inline const std::string menu_music = "menu_music";
inline const std::string battle_music = "battle_music";
inline const std::string intro_music = "intro_music";
inline const std::string button_click = "button_click";
inline const std::string game_over = "game_over";
inline const std::string store_product = "store_product";
inline const std::string silencer = "silencer";
inline const std::string level_complete = "level_complete";
inline const std::string level_fail = "level_fail";
// The battle.
inline const std::string base_hit = "base_hit";
inline const std::string shield_on = "shield_on";
inline const std::string shield_off = "shield_off";
inline const std::string alarm = "alarm";
inline const std::string repair = "repair";
inline const std::string air_strike = "air_strike";
inline const std::string jet_flyby = "jet_flyby";
inline const std::string explosion_big = "explosion_big";
inline const std::string bomb_beep = "bomb_beep";
inline const std::string bomb_tick = "bomb_tick";
// Weapons.
inline const std::string heavy_gun_fire = "heavy_gun_fire";
inline const std::string missile_launch = "missile_launch";
inline const std::string enemy_gun_fire = "enemy_gun_fire";
inline const std::string tank_cannon = "tank_cannon";
inline const std::string rocket_launch = "rocket_launch";
// Enemies.
inline const std::string soldier_die_1 = "soldier_die_1";
inline const std::string soldier_die_2 = "soldier_die_2";
inline const std::string soldier_die_3 = "soldier_die_3";
inline const std::string tank_engine_loop = "tank_engine_loop";
inline const std::string humvee_engine_loop = "humvee_engine_loop";
inline const std::string rotor_loop = "rotor_loop";

}  // namespace dm::clips
