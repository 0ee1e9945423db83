#pragma once
// Health of every destroyable enemy: turns the player's hits into damage by weapon and
// upgrade level, shows the damage, plays the death of its kind and reports the kill.
#include <string>
#include <vector>

#include "battle/EngineForward.h"
#include "platform/audio/AudioSource.h"

namespace dm {

class LevelOrganiser;
class TankAI;

class EnemyHealth : public eng::Behaviour {
  public:
    // Kinds of enemy.
    enum class enemyType : int { character = 0, tank = 1, heli = 2, AirCraft = 3 };

    int health = 0;                                 // current hit points (set by the spawner)
    eng::Ref<eng::UISlider> slider;                 // not used
    eng::Ref<eng::GameObject> f_left;               // left fire of a vehicle
    eng::Ref<eng::GameObject> F_right;              // right fire of a vehicle
    eng::Ref<eng::GameObject> F_chest;              // chest smoke of a vehicle
    std::string fakeMode;                           // wreck template left when a vehicle dies
    eng::Ref<eng::GameObject> centrePos;            // where the wreck is spawned
    bool IsFreeeTank = false;                       // occupies a numbered tank spawn slot
    bool isFreeHeli = false;                        // occupies a numbered helicopter spawn slot
    int Index = 0;                                  // that slot's number
    enemyType selectedType = enemyType::character;  // kind of enemy
    eng::ClipPtr dieSound;                          // death sound
    eng::ClipPtr AirJetFlySound;                    // engine loop of aircraft
    std::vector<eng::ClipPtr> playerDieSound;       // soldier hit and death cries
    std::string ExplosionEffect;         // explosion template when a helicopter or aircraft dies
    eng::Ref<eng::UIImage> HealthImage;  // the health bar

    // Takes the starting health, the vehicle's parts and the upgrade levels.
    void Start() override;
    // Main damage entry: machine gun (bullet) or rocket, plus d when damageFromBullet.
    void DamageEnemy(bool bullet, bool damageFromBullet, int d);
    // Direct damage by a fixed amount.
    void ApplyDamage(int d);
    // The next DamageEnemy kills.
    void setAirAttack();
    // Tank: start attacking; helicopter: start flying.
    void alertSelf();
    // Machine-gun damage per hit at the upgrade level.
    int M_G_Damage() const;
    // Rocket damage per hit at the upgrade level.
    int R_L_Damage() const;
    // Sets health by the selected level.
    void SetHealthAccordingToLevel();

    // True once the enemy has died.
    bool isDied() const { return Died; }

    // Machine-gun damage per hit at an upgrade level (level 0 values outside 1..3).
    static int machineGunDamageAt(int level);
    // Rocket damage per hit at an upgrade level (level 0 values outside 1..3).
    static int rocketDamageAt(int level);
    // Health of a kind at a selected level; current when the level or kind has no entry.
    static int healthForLevel(enemyType kind, int level, int current);

  private:
    int StartingHealth = 0;                     // health at the first frame
    bool last_Robot = false;                    // not used
    bool Died = false;                          // set once at death
    bool airStrike = false;                     // the next damage kills
    eng::Ref<LevelOrganiser> refLeveOrganizer;  // the level, for freeing a spawn slot
    eng::Ref<eng::AudioSource> audioSource2;    // own audio source (vehicles)
    eng::Ref<TankAI> refTankAI;                 // the vehicle behaviour
    int MachineGunDamage = 0;                   // not used
    int RocketDamage = 0;                       // not used
    int MachineGunDamage_Index = 0;             // machine-gun damage upgrade level
    int RocketDamage_Index = 0;                 // rocket damage upgrade level
    float ScaleValue = 0.f;                     // health fraction last shown
    int damageHits = 0;                         // soldier hits since the last cry

    // Death of a helicopter or an aircraft: it falls and explodes.
    void fallDown();
    // Reports the kill of a kind to the battle controller.
    void reportKill(int kind);
    // A random clip of playerDieSound, or nullptr.
    eng::ClipPtr randomCry() const;
    // True for the vehicle kinds (tank, helicopter, aircraft).
    bool isVehicle() const { return selectedType != enemyType::character; }
};

}  // namespace dm
