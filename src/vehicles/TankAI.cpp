/*
 * Start sets the vehicle moving and takes the bases as targets. The first Update in which attacks
 * are allowed calls DoAttack once, which sets up repeating timers by method name; those methods
 * fire through the TankWeaponController on the same object. Update also aims each frame while
 * attacks are allowed, and FixedUpdate adds extra rockets when an aircraft is near its base. The
 * path methods all act on the object's WaypointMover.
 */
#include "vehicles/TankAI.h"

#include "battle/GameSceneController.h"
#include "core/Names.h"
#include "infantry/BattleRefs.h"
#include "platform/core/Random.h"
#include "platform/kits/WaypointMover.h"
#include "player/TankWeaponController.h"

namespace dm {

namespace {

// A path speed or a start delay of the weapon schedule: 4, 5 or 6.
float drawSpeedOrDelay() {
    return float(eng::Random::Between(4, 6));
}

}  // namespace

void TankAI::Start() {
    canFind = false;
    refGameSceneCont = findBattleController();
    if (isMoveable) StartHoMove();
    if (selectedType == enemyType::tank && Enemies) Enemies->SetActive(false);
    // For an aircraft this replaces the random speed from StartHoMove after two seconds; the base
    // speed set there is left as it is.
    Invoke("ChangeAirCraftSpeed", 2.f);

    total_Bases = baseObjectsOf(refGameSceneCont.get());
    // Player stays on the first base for the distance test in FixedUpdate, while aim may move
    // Dynamic_Player to the second.
    if (selectedType == enemyType::Aircraft && !total_Bases.empty()) Player = total_Bases[0];
    if (!total_Bases.empty()) Dynamic_Player = total_Bases[0]->transform();
}

void TankAI::Update() {
    const GameSceneController* c = refGameSceneCont.get();
    if (!gameOver && c && (c->isGameCompleted || c->isGameOver)) {
        gameOver = true;
        CancelInvoke("findTarget");
        CancelInvoke("shootViaMachine");
        CancelInvoke("shootViaRocket");
    }
    if (!battleAllowsAttacks(c)) {
        canAttack = false;
        return;
    }
    // canFind is a latch: without it, each frame would add another full set of repeating timers.
    if (!canFind) {
        canFind = true;
        DoAttack();
    }
    aim(true);
}

void TankAI::aim(bool retarget) {
    if (!nozzle) return;
    // With no base to aim at, the vehicle's own transform stands in, so the code below has a
    // target.
    eng::Transform* target = Dynamic_Player ? Dynamic_Player.get() : transform();
    eng::Transform* n = nozzle->transform();
    n->LookAt(target);

    float pitch = 0.f;
    if (selectedType == enemyType::MainShip) {
        if (Pos1) Pos1->LookAt(target);
        if (Pos2) Pos2->LookAt(target);
        pitch = -90.f;
    } else {
        // A destroyed base no longer draws fire while the level has another.
        if (retarget && target->gameObject()->CompareTag(tags::Untagged) &&
            total_Bases.size() > 1) {
            if (total_Bases[1]) Dynamic_Player = total_Bases[1]->transform();
            // The nozzle keeps the plain LookAt result for this frame; the next call aims at the
            // new base.
            return;
        }
        pitch = selectedType == enemyType::tank ? -90.f : n->eulerAngles().x;
    }
    // Keeps the heading found by LookAt plus 2 degrees, with no roll: a tank's heading of 40
    // becomes 42 at pitch -90. LookAt resets the heading first on each call, so the offset does
    // not add up.
    n->setEulerAngles({pitch, n->eulerAngles().y + 2.f, 0.f});
}

void TankAI::FixedUpdate() {
    if (selectedType != enemyType::Aircraft || gameOver || gameEnded) return;
    if (!battleAllowsAttacks(refGameSceneCont.get())) return;
    if (!Player) return;
    Distance = Player->transform()->position().z - transform()->position().z;
    // With the base at z 100, an aircraft at z 60 gives 40 and fires, while one at z 135 gives -35
    // and does not. onlyOnce then blocks further runs until FireRocket clears it 3.5 seconds
    // later.
    if (Distance > -30.f && Distance < 50.f && !onlyOnce) {
        Invoke("shootViaRocket", 0.1f);
        Invoke("FireRocket", 3.5f);
        onlyOnce = true;
    }
}

void TankAI::DoAttack() {
    if (selectedType == enemyType::EnemiesShip) {
        const float a = drawSpeedOrDelay();
        InvokeRepeating("shootViaMachine", a, 0.4f);
        InvokeRepeating("shootViaMachine", a, 0.4f);
    }
    // These rockets come on top of the common schedule at the end, which an aircraft also gets.
    if (selectedType == enemyType::Aircraft) {
        const float a = drawSpeedOrDelay();
        InvokeRepeating("shootViaRocket", a + 3.f, float(eng::Random::Between(7, 8)));
    }
    const float b = drawSpeedOrDelay();
    if (selectedType == enemyType::MainShip) {
        InvokeRepeating("shootViaRocket", b + 3.f, float(eng::Random::Between(7, 8)));
        MainShipShoot();
        // Returning here leaves the main ship without the machine-gun timer below.
        return;
    }
    // With b at 4, the machine gun starts after 4 seconds and repeats every 0.4, and the first
    // rocket follows at 7 seconds.
    InvokeRepeating("shootViaMachine", b, 0.4f);
    InvokeRepeating("shootViaRocket", b + 3.f, float(eng::Random::Between(4, 8)));
}

// Both pods share the first delay but draw their own intervals. With a at 4 both fire at 7
// seconds; intervals of 7 and 8 put their second rockets at 14 and 15.
void TankAI::MainShipShoot() {
    const float a = drawSpeedOrDelay();
    InvokeRepeating("Pos1RocketFire", a + 3.f, float(eng::Random::Between(7, 8)));
    InvokeRepeating("Pos2RocketFire", a + 3.f, float(eng::Random::Between(7, 8)));
}

void TankAI::destroyTank() {
    eng::Destroy(gameObject());
}

void TankAI::CancelInvokesScript() {
    CancelInvoke("findTarget");
    CancelInvoke("shootViaMachine");
    CancelInvoke("shootViaRocket");
    // FixedUpdate checks this flag, so no new aircraft rocket run begins afterwards.
    gameEnded = true;
}

void TankAI::faceTarget() {
    if (!Dynamic_Player) return;
    transform()->LookAt(Dynamic_Player.get());
    // Drops the pitch and roll that LookAt gave, so a higher or lower target does not tilt the
    // vehicle.
    transform()->setLocalEulerAngles({0.f, transform()->localEulerAngles().y, 0.f});
}

void TankAI::Enemy_AtPoint(int pointnumber) {
    if (pointnumber != 6) return;
    if (eng::WaypointMover* mover = GetComponent<eng::WaypointMover>()) mover->Pause();
    if (Dynamic_Player) {
        faceTarget();
        if (TankWeaponController* weapons = GetComponent<TankWeaponController>())
            if (!weapons->WeaponLists.empty() && weapons->WeaponLists[0])
                weapons->WeaponLists[0]->transform()->LookAt(Dynamic_Player.get());
    }
    // Reaches RotateTyres on the wheels by its registered method name, whether or not there is a
    // target to face.
    gameObject()->BroadcastMessage("StopTyreMovement");
}

void TankAI::StopHeli(int pointno) {
    if (pointno != 4) return;
    if (eng::WaypointMover* mover = GetComponent<eng::WaypointMover>()) mover->Pause();
    faceTarget();
}

void TankAI::StartHoMove() {
    eng::WaypointMover* mover = GetComponent<eng::WaypointMover>();
    if (!mover) return;
    mover->Resume();
    const float s = drawSpeedOrDelay();
    mover->SetSpeed(s);
    mover->SetBaseSpeed(s);
}

void TankAI::PauseHoMove() {
    eng::WaypointMover* mover = GetComponent<eng::WaypointMover>();
    if (!mover) return;
    // The mover stays enabled, so StartHoMove can resume it; StopHoMove disables it, and
    // StartHoMove does not enable it again.
    mover->Pause();
    mover->SetSpeed(0.f);
}

void TankAI::StopHoMove() {
    eng::WaypointMover* mover = GetComponent<eng::WaypointMover>();
    if (!mover) return;
    mover->Stop();
    mover->SetSpeed(0.f);
    mover->setEnabled(false);
}

void TankAI::ChangeAirCraftSpeed() {
    if (selectedType != enemyType::Aircraft) return;
    if (eng::WaypointMover* mover = GetComponent<eng::WaypointMover>())
        mover->SetSpeed(AircraftSpeed);
}

void TankAI::shootViaMachine() {
    if (gameOver) {
        CancelInvoke("findTarget");
        CancelInvoke("shootViaMachine");
        CancelInvoke("shootViaRocket");
    }
    // GetChild(1) is the second child, hence the test for more than one.
    if (Dynamic_Player && nozzle && nozzle->transform()->childCount() > 1)
        nozzle->transform()->GetChild(1)->LookAt(Dynamic_Player.get());
    if (TankWeaponController* weapons = GetComponent<TankWeaponController>())
        weapons->machineFire();
}

void TankAI::shootViaRocket() {
    if (TankWeaponController* weapons = GetComponent<TankWeaponController>()) weapons->tankRocket();
}

void TankAI::Pos1RocketFire() {
    if (TankWeaponController* weapons = GetComponent<TankWeaponController>()) weapons->pos1Rocket();
}

void TankAI::Pos2RocketFire() {
    if (TankWeaponController* weapons = GetComponent<TankWeaponController>()) weapons->pos2Rocket();
}

// Launches nothing itself: it clears the latch so that FixedUpdate may start another run.
void TankAI::FireRocket() {
    onlyOnce = false;
}

void TankAI::findTarget() {
    if (!gameObject()) return;
    // Passing false keeps the present target even if its base has fallen.
    aim(false);
    canFind = true;
}

}  // namespace dm
