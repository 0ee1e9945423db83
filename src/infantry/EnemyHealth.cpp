/*
 * Keeps an enemy's hit points and turns their loss into the death that suits its kind. DamageEnemy
 * takes off weapon damage by upgrade level, shows the wear, and at zero sets Died, broadcasts
 * NowDie and runs the ending for a soldier, tank, helicopter or aircraft. Each of these endings
 * passes once through reportKill, directly or by way of fallDown. ApplyDamage is a plainer way to
 * lose hit points, and Died closes both ways after the first death.
 */
#include "infantry/EnemyHealth.h"
#include "vehicles/WreckBurn.h"

#include "battle/BattleRecord.h"
#include "battle/GameSceneController.h"
#include "battle/LevelOrganiser.h"
#include "core/Constants.h"
#include "core/GameController.h"
#include "core/Names.h"
#include "core/PrefKeys.h"
#include "infantry/BattleRefs.h"
#include "infantry/CharacterEnemyFiring.h"
#include "infantry/EnemyBehavior.h"
#include "platform/core/Random.h"
#include "platform/graphics/Camera.h"
#include "platform/kits/WaypointMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/UIImage.h"
#include "vehicles/HeliAI.h"
#include "vehicles/TankAI.h"

namespace dm {

namespace {

void show(const eng::Ref<eng::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Where sounds of a death are heard: the main camera, else the enemy itself.
glm::vec3 listenerPosition(const eng::Transform* fallback) {
    if (eng::Camera* cam = eng::Camera::main()) return cam->transform()->position();
    return fallback->position();
}

// Reuses a body that is already there, so the forces of a death act on one body whether or not the
// object came with it.
eng::Rigidbody* bodyOf(eng::GameObject* go) {
    eng::Rigidbody* rb = go->GetComponent<eng::Rigidbody>();
    return rb ? rb : go->AddComponent<eng::Rigidbody>();
}

}  // namespace

int EnemyHealth::machineGunDamageAt(int level) {
    // Levels 1, 2 and 3 give 15, 25 and 35; other levels, 0 included, give the base 10.
    if (level >= 1 && level <= 3) return 10 * level + 5;
    return 10;
}

int EnemyHealth::rocketDamageAt(int level) {
    switch (level) {
        case 1:
            return 200;
        case 2:
            return 250;
        case 3:
            return 350;
        default:
            return 150;
    }
}

int EnemyHealth::healthForLevel(enemyType kind, int level, int current) {
    // Levels outside 1 to 15 keep the current health, as do kinds without a column, such as
    // AirCraft.
    if (level < 1 || level > 15) return current;
    // Rows: levels 1-9, 10-12, 13-14, 15; columns: soldier, tank, helicopter.
    static const int table[4][3] = {
        {100, 220, 200}, {100, 240, 250}, {100, 390, 400}, {150, 880, 920}};
    // Level 12 is the last of row 1, so a tank has 240 there, 390 at level 13 and 880 at level 15.
    const int row = level <= 9 ? 0 : level <= 12 ? 1 : level <= 14 ? 2 : 3;
    switch (kind) {
        case enemyType::character:
            return table[row][0];
        case enemyType::tank:
            return table[row][1];
        case enemyType::heli:
            return table[row][2];
        default:
            return current;
    }
}

void EnemyHealth::Start() {
    Died = false;
    airStrike = false;
    // The health bar is measured against this value, so health for the level has to be set before
    // Start runs.
    StartingHealth = health;
    // Soldiers leave here; the wear objects, the tank link and the saved weapon levels are set up
    // for the other kinds.
    if (selectedType == enemyType::character) return;

    show(F_chest, false);
    show(f_left, false);
    show(F_right, false);
    audioSource2 = GetComponent<eng::AudioSource>();
    // Only these two give an index back on death, so the others are spared the scene search.
    if (IsFreeeTank || isFreeHeli) refLeveOrganizer = eng::FindObjectOfType<LevelOrganiser>();
    refTankAI = GetComponent<TankAI>();
    // Read once, so a level saved later does not change the damage this enemy takes. With nothing
    // saved, index 0 means 10 per bullet and 150 per rocket.
    MachineGunDamage_Index = eng::Prefs::GetInt(keys::gunDamage(0), 0);
    RocketDamage_Index = eng::Prefs::GetInt(keys::gunDamage(1), 0);

    if (selectedType == enemyType::AirCraft && audioSource2 && Constants::isSoundOn()) {
        audioSource2->clip = AirJetFlySound;
        audioSource2->loop = true;
        audioSource2->Play();
    }
}

int EnemyHealth::M_G_Damage() const {
    return machineGunDamageAt(MachineGunDamage_Index);
}

int EnemyHealth::R_L_Damage() const {
    return rocketDamageAt(RocketDamage_Index);
}

// bullet chooses between gun and rocket damage, and damageFromBullet adds d on top: a level 2 gun
// with d = 5 takes 25 + 5 = 30.
void EnemyHealth::DamageEnemy(bool bullet, bool damageFromBullet, int d) {
    if (Died) return;

    if (airStrike) {
        // After setAirAttack the next hit kills, however much health is left.
        health = 0;
    } else {
        switch (selectedType) {
            case enemyType::character:
            case enemyType::tank:
            case enemyType::heli:
            case enemyType::AirCraft:
                health -= bullet ? M_G_Damage() : R_L_Damage();
                break;
            default:
                break;  // an unknown kind takes no weapon damage
        }
    }
    if (damageFromBullet) health -= d;

    // Exactly 0 still passes through here, so the bar is drawn empty before the death below; a hit
    // that goes under 0 skips straight to the death.
    if (health >= 0) {
        const bool tankOrHeli = selectedType == enemyType::tank || selectedType == enemyType::heli;
        if (tankOrHeli && health >= 70 && health <= 80) show(F_chest, true);
        if (tankOrHeli && health <= 20) {
            show(f_left, true);
            show(F_right, true);
        }
        // The casts keep the fraction, 75 of 100 giving 0.75 where integers would give 0; the test
        // avoids dividing by zero.
        if (HealthImage && StartingHealth != 0) {
            ScaleValue = float(health) / float(StartingHealth);
            HealthImage->setFillAmount(ScaleValue);
        }
        // A patrolling soldier flinches at the hit (at most one reaction per 1.5 s).
        if (selectedType == enemyType::character && health > 0)
            if (EnemyBehavior* patrol = GetComponent<EnemyBehavior>()) patrol->Hit();
        // The ninth counted hit brings the cry and the hit reaction, then the count starts again.
        if (selectedType == enemyType::character && ++damageHits > 8) {
            damageHits = 0;
            if (Constants::isSoundOn() && audioSource2)
                if (eng::ClipPtr cry = randomCry()) audioSource2->PlayOneShot(cry);
            if (CharacterEnemyFiring* firing = GetComponent<CharacterEnemyFiring>())
                firing->PlayHit();
        }
    }
    if (health > 0) return;

    // Death.
    Died = true;
    gameObject()->tag = tags::Untagged;
    // Died must be set by now: EnemyBehavior::canDie, reached through this message, checks it and
    // leaves the kill to reportKill.
    gameObject()->BroadcastMessage("NowDie");

    switch (selectedType) {
        case enemyType::character: {
            if (CharacterEnemyFiring* firing = GetComponent<CharacterEnemyFiring>()) firing->Dead();
            if (Constants::isSoundOn())
                if (eng::ClipPtr cry = randomCry())
                    eng::AudioSource::PlayClipAtPoint(cry, listenerPosition(transform()));
            reportKill(0);
            break;
        }
        case enemyType::tank: {
            // Gives the index back with 1 for a tank; helicopters pass 2, the same numbers
            // reportKill uses.
            if (IsFreeeTank && refLeveOrganizer) refLeveOrganizer->FreeIndex(Index, 1);
            if (refTankAI) refTankAI->destroyTank();
            reportKill(1);
            const glm::vec3 at =
                centrePos ? centrePos->transform()->position() : transform()->position();
            // An empty template name means no wreck; the rest of the tank's ending still runs.
            if (eng::GameObject* wreck =
                    fakeMode.empty() ? nullptr : eng::Instantiate(fakeMode, at)) {
                if (refTankAI && refTankAI->selectedType == TankAI::enemyType::MainShip) {
                    wreck->transform()->setLocalScale(glm::vec3(0.1225911f));
                    wreck->transform()->setEulerAngles({0.f, -90.f, 0.f});
                } else {
                    wreck->transform()->setLocalScale(glm::vec3(0.6f));
                }
                eng::Rigidbody* rb = bodyOf(wreck);
                rb->AddForce({0.f, 300.f, 0.f}, eng::ForceMode::Impulse);
                rb->AddTorque({0.f, 0.f, 3790.f});
                // Its WreckBurn settles it, lets it burn out and removes it; one without is
                // gone once it has tumbled.
                if (!wreck->GetComponent<WreckBurn>()) eng::Destroy(wreck, 3.6f);
            }
            gameObject()->SendMessage("CancelInvokesScript");
            break;
        }
        case enemyType::heli: {
            if (isFreeHeli && refLeveOrganizer) refLeveOrganizer->FreeIndex(Index, 2);
            // fallDown reports the kill itself, so a reportKill here would count it twice.
            fallDown();
            if (Constants::isSoundOn() && dieSound)
                eng::AudioSource::PlayClipAtPoint(dieSound, listenerPosition(transform()));
            break;
        }
        case enemyType::AirCraft: {
            // An aircraft shares the helicopter's fall and is therefore counted as kind 2 as well.
            fallDown();
            if (Constants::isSoundOn() && audioSource2 && dieSound) {
                audioSource2->clip = dieSound;
                audioSource2->loop = false;
                audioSource2->PlayOneShot(dieSound);
            }
            break;
        }
        default:
            break;
    }
}

void EnemyHealth::fallDown() {
    // The path has to let go first, or the mover would work against the physics that take over
    // below.
    if (eng::WaypointMover* mover = GetComponent<eng::WaypointMover>()) mover->Stop();
    eng::Rigidbody* rb = bodyOf(gameObject());
    rb->setUseGravity(true);
    // A kinematic body ignores forces, so this comes before the push and the spin.
    rb->setIsKinematic(false);
    rb->AddForce({300.f, 660.f, 100.f}, eng::ForceMode::Impulse);
    rb->AddTorque({50.f, 0.f, 7790.f});
    gameObject()->SendMessage("CancelInvokesScript");
    // It falls a moment, then its burning hulk takes its place; without one it is just gone.
    if (!fakeMode.empty() && eng::World::current().hasTemplate(fakeMode) &&
        !GetComponent<FallWreck>())
        gameObject()->AddComponent<FallWreck>()->wreck = fakeMode;
    // The delay keeps the object whole for the rest of this call, which still reads its name and
    // position.
    eng::Destroy(gameObject(), 0.75f);
    reportKill(2);
    if (!ExplosionEffect.empty())
        if (eng::GameObject* fx = eng::Instantiate(ExplosionEffect, transform()->position()))
            eng::Destroy(fx, 2.f);
}

// kind is 0 for a soldier, 1 for a tank and 2 for a helicopter or aircraft. The record uses the
// name of the topmost parent, so an enemy nested under a carrier object is noted by that object's
// name.
void EnemyHealth::reportKill(int kind) {
    BattleRecord::noteKilled(transform()->root()->gameObject()->name);
    const glm::vec3 at =
        (centrePos ? centrePos->transform()->position() : transform()->position()) +
        glm::vec3(0.f, kind == 0 ? 2.f : 3.f, 0.f);
    // The pointer refers to a local, so it is valid only during this call.
    if (GameSceneController* c = findBattleController())
        c->IncrementEnemiesCountWithType(kind, &at);
}

eng::ClipPtr EnemyHealth::randomCry() const {
    // The callers test for null, so an enemy without cries dies silently; it also keeps an empty
    // range from being drawn.
    if (playerDieSound.empty()) return nullptr;
    return playerDieSound[size_t(eng::Random::Range(0, int(playerDieSound.size())))];
}

// Takes d as it is, without weapon levels or the air strike mark.
void EnemyHealth::ApplyDamage(int d) {
    if (Died) return;
    health -= d;
    if (health >= 0 && health <= 20 && isVehicle()) {
        show(f_left, true);
        show(F_right, true);
    }
    if (health <= 0) {
        Died = true;
        gameObject()->tag = tags::Untagged;
        if (selectedType == enemyType::character && Constants::isSoundOn() && dieSound)
            eng::AudioSource::PlayClipAtPoint(dieSound, transform()->position());
    }
}

// Takes no health by itself; the mark is used by the next DamageEnemy call.
void EnemyHealth::setAirAttack() {
    airStrike = true;
}

void EnemyHealth::alertSelf() {
    if (selectedType == enemyType::tank) {
        // Looks the component up afresh, so an alert works even before Start has filled refTankAI.
        if (TankAI* tank = GetComponent<TankAI>()) tank->DoAttack();
    } else if (selectedType == enemyType::heli) {
        if (HeliAI* heli = GetComponent<HeliAI>()) heli->heli_canStart();
    }
}

// Call it before Start, which copies health into StartingHealth; set later, the bar would be
// measured against the old value.
void EnemyHealth::SetHealthAccordingToLevel() {
    const GameController* gc = GameController::Instance();
    health = healthForLevel(selectedType, gc->SelectedLevel, health);
}

}  // namespace dm
