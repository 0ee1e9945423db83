#pragma once
// Drives an armed enemy vehicle (tank, ship, aircraft, main ship; helicopters too): follows
// its path, aims at its base and fires bursts and rockets on repeating timers.
#include <vector>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class GameSceneController;

class TankAI : public eng::Behaviour {
    ENG_METHODS(TankAI, eng::Behaviour) {
        t.add("findTarget", &TankAI::findTarget);
        t.add("shootViaMachine", &TankAI::shootViaMachine);
        t.add("shootViaRocket", &TankAI::shootViaRocket);
        t.add("Pos1RocketFire", &TankAI::Pos1RocketFire);
        t.add("Pos2RocketFire", &TankAI::Pos2RocketFire);
        t.add("FireRocket", &TankAI::FireRocket);
        t.add("ChangeAirCraftSpeed", &TankAI::ChangeAirCraftSpeed);
        t.add("CancelInvokesScript", &TankAI::CancelInvokesScript);
        t.add("Enemy_AtPoint", &TankAI::Enemy_AtPoint);
        t.add("StopHeli", &TankAI::StopHeli);
        t.add("StartHoMove", &TankAI::StartHoMove);
        t.add("PauseHoMove", &TankAI::PauseHoMove);
        t.add("StopHoMove", &TankAI::StopHoMove);
    }

    // Vehicle types; selectedType also takes 6, the main ship.
    enum class enemyType : int {
        character = 0,
        tank = 1,
        heli = 2,
        EnemiesShip = 3,
        Aircraft = 4,
        both = 5,
        MainShip = 6,
    };

    eng::Ref<eng::GameObject> nozzle;   // the aimed weapon part; its second child is the muzzle
    bool canFind = false;               // attacking has been started
    bool canAttack = false;             // cleared while attacks are not allowed; not read
    bool gameOver = false;              // the battle has ended for this vehicle
    bool isMoveable = false;            // drives on its path from the start
    eng::Ref<eng::GameObject> Enemies;  // riding soldiers, hidden for type 1
    eng::Ref<eng::Transform> Dynamic_Player;         // the current target
    eng::Ref<GameSceneController> refGameSceneCont;  // the battle controller
    std::vector<int> stopPoint{2, 4};                // set by the spawner; not read
    std::vector<int> delayPoint{2, 4};               // set by the spawner; not read
    float AircraftSpeed = 4.f;                       // path speed of an aircraft
    eng::Ref<eng::GameObject> Player;                // base an aircraft measures its distance to
    std::vector<eng::Ref<eng::GameObject>> total_Bases;  // the level's bases in order
    bool gameEnded = false;                              // the vehicle has been destroyed
    eng::Ref<eng::Transform> Pos1;                       // main ship's first rocket pod
    eng::Ref<eng::Transform> Pos2;                       // main ship's second rocket pod
    enemyType selectedType = enemyType::tank;            // vehicle type
    float Distance = 0.f;                                // aircraft: target base z minus own z
    bool onlyOnce = false;                               // aircraft: a rocket run is in progress

    // Takes the battle controller, starts driving and finds the bases.
    void Start() override;
    // Ends the attack when the battle ends, starts it when allowed, and aims.
    void Update() override;
    // Aircraft rocket runs near the base.
    void FixedUpdate() override;

    // Starts the weapon schedule of the vehicle type.
    void DoAttack();
    // The main ship's two rocket pods.
    void MainShipShoot();
    // Destroys the vehicle's object.
    void destroyTank();
    // Cancels the weapon timers and marks the vehicle destroyed.
    void CancelInvokesScript();
    // Waypoint 6: stop and face the target.
    void Enemy_AtPoint(int pointnumber);
    // Waypoint 4: stop and face the target.
    void StopHeli(int pointno);
    // Resumes the path at a random speed.
    void StartHoMove();
    // Pauses the path at speed 0.
    void PauseHoMove();
    // Stops the path and disables the mover.
    void StopHoMove();
    // Aircraft only: path speed becomes AircraftSpeed.
    void ChangeAirCraftSpeed();
    // One machine-gun shot.
    void shootViaMachine();
    // One main-gun rocket.
    void shootViaRocket();
    // One rocket from the first pod.
    void Pos1RocketFire();
    // One rocket from the second pod.
    void Pos2RocketFire();
    // Ends an aircraft rocket run.
    void FireRocket();
    // Aims at the target and marks attacking as started.
    void findTarget();

  private:
    // Turns the nozzle (and the main ship's pods) towards the target; with retarget, a
    // destroyed base hands the aim to the second base.
    void aim(bool retarget);
    // Turns the vehicle about the vertical axis to face the target.
    void faceTarget();
};

}  // namespace dm
