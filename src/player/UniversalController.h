#pragma once
// Registry of the older component family.
#include "core/Singleton.h"

namespace dm {

class AirStrikeController;
class CurrentJoysticStatus;
class EnemeFiringSounds;
class PlayerHealth;
class PlayerStatus;
class Soundhandler;
class Switch2MainPlayer;
class TargetsAssigner;
class VIPHeli;
class WeaponSwitcher;

class UniversalController : public Singleton<UniversalController> {
  public:
    eng::Ref<eng::GameObject> gamePlayModeHandler;  // play-mode object of the scene
    eng::Ref<TargetsAssigner> targetsHandler;       // hiding spots
    eng::Ref<AirStrikeController> air_targets;      // air strike
    eng::Ref<Soundhandler> sounds;                  // voice lines
    eng::Ref<PlayerHealth> playerHealth;            // player's body
    eng::Ref<PlayerStatus> player_status;           // character/tank switch
    eng::Ref<WeaponSwitcher> weapon_switcher;       // weapon menu
    eng::Ref<CurrentJoysticStatus> currentJoystic;  // joystick in use
    eng::Ref<VIPHeli> VIP_heli;                     // special helicopter
    eng::Ref<EnemeFiringSounds> enemy_sound;        // enemy sound bank
    eng::Ref<Switch2MainPlayer> switch2MainPlayer;  // intro hand-over
};

}  // namespace dm
