// Enemy projectiles against the bases, the shield and other enemies; the helicopter's
// launchers; the fixed sniper, the group activation, the older sound bank and the general
// animator switch of a soldier.
#include <gtest/gtest.h>

#include <functional>

#include "battle/BaseDamageHandler.h"
#include "battle/ShieldDetection.h"
#include "core/Constants.h"
#include "hud/UIController.h"
#include "infantry/AimAlert.h"
#include "infantry/AnimationController.h"
#include "infantry/CharacterEnemyFiring.h"
#include "infantry/DamageByEnemy.h"
#include "infantry/DamageManager.h"
#include "infantry/EnemeFiringSounds.h"
#include "infantry/EnemyFixture.h"
#include "infantry/EnemyHealth.h"
#include "infantry/EnemyPointingCivil.h"
#include "infantry/FuijiEnemyController.h"
#include "infantry/StandingTerroristFiring.h"
#include "platform/animation/Animator.h"
#include "platform/graphics/Camera.h"
#include "platform/kits/ProjectileLauncher.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/ui/UIImage.h"
#include "player/UniversalController.h"
#include "vehicles/HeliWeaponsController.h"

namespace {

// Adds two helpers to the enemy fixture: one places a base for projectiles to hit, the other steps
// the world until a condition holds. The tests count time in frames at 60 to the second, so 54
// frames stand for 0.9 s.
struct RemainingTest : EnemyFixture {
    // A base: a "Player" box with its damage handler.
    dm::BaseDamageHandler* base(const glm::vec3& at, const glm::vec3& size = {6.f, 4.f, 2.f}) {
        eng::GameObject* go = eng::GameObject::Create("base");
        go->tag = "Player";
        go->transform()->setPosition(at);
        auto* box = go->AddComponent<eng::BoxCollider>();
        // The centre is raised by half the height so that the box stands on the given position.
        // With the default size at (0, 0, 25) it covers y 0 to 4 and z 24 to 26, which puts a shot
        // flying at y 1.5 well inside it.
        box->setSize(size);
        box->setCenter({0.f, size.y * 0.5f, 0.f});
        auto* b = go->AddComponent<dm::BaseDamageHandler>();
        b->health = 100.f;
        // Also enters the base in the battle's list of players, so a base built here is known both
        // by its tag and through that list.
        battle->Players.emplace_back(b);
        return b;
    }
    // Runs until done() or the time is up; true when done.
    bool runFor(float seconds, const std::function<bool()>& done) {
        // The condition is asked after each frame, so at least one frame passes even if it already
        // held at the call. A condition that returns false throughout makes this a plain wait: 4.9
        // s gives 294 frames.
        for (int i = 0; i < int(seconds * 60.f); ++i) {
            frames(1);
            if (done()) return true;
        }
        return false;
    }
};

// A projectile fired straight at a fixed base from 10 m: what the base loses.
struct BaseHitCase {
    const char* templ;
    // Health lost out of the 100 that base() sets; the rocket's 0.5 + 1.4 leaves 98.1.
    float damage;
};

TEST_F(RemainingTest, EnemyProjectilesHurtAFixedBaseByTheirKind) {
    for (const BaseHitCase& c :
         {BaseHitCase{"Enemy_bullet_normal", 0.5f}, BaseHitCase{"Enemy_bullet_normalTank", 0.3f},
          // a rocket's direct hit, then one hit of its blast
          BaseHitCase{"bullet_rocket", 0.5f + 1.4f}}) {
        // Each turn builds its own base, so the list is emptied first and holds just the one under
        // fire.
        battle->Players.clear();
        dm::BaseDamageHandler* b = base({0.f, 0.f, 25.f});
        frames(1);
        eng::GameObject* shot = spawn(c.templ, {0.f, 1.5f, 15.f});
        // The name is copied while the shot exists, because the shot is destroyed on impact and
        // its pointer must not be read after that. The wait below then counts objects by name
        // instead of touching the shot.
        const std::string name = shot->name;
        EXPECT_TRUE(runFor(1.f, [&] { return objectsNamed(name) == 0; }))
            << c.templ << " flew through the base";
        EXPECT_NEAR(b->health, 100.f - c.damage, 1e-4f) << c.templ;
        // The old base must be gone before the next turn, or its box would still stand at the same
        // place and could take the next shot. The frame after the call lets the destruction
        // happen.
        eng::Destroy(b->gameObject());
        frames(1);
    }
}

TEST_F(RemainingTest, EnemyProjectilesFlyPastOtherEnemies) {
    dm::BaseDamageHandler* b = base({0.f, 0.f, 25.f});
    // The soldier stands at z 20, between the muzzle at z 15 and the base's front face at z 24,
    // right in the line of fire.
    spawn("wave_soldier", {0.f, 0.f, 20.f});
    frames(1);
    spawn("Enemy_bullet_normal", {0.f, 1.5f, 15.f});
    runFor(1.f, [&] { return objectsNamed("Enemy_bullet_normal(Clone)") == 0; });
    // The health decides the test, which is why the result of the wait is not looked at. A bullet
    // stopped by the soldier would leave 100; 99.5 means it went on and did its usual 0.5 to the
    // base.
    EXPECT_FLOAT_EQ(b->health, 99.5f);
}

// A projectile fired at the shield: what the armour loses.
struct ShieldCase {
    const char* templ;
    // Armour points taken from the 50 set before each shot: the rocket leaves 44, either bullet
    // leaves 49.45.
    float armour;
};

TEST_F(RemainingTest, TheShieldTakesEnemyFireIntoTheArmour) {
    eng::GameObject* hudHolder = eng::GameObject::Create("hud");
    auto* hud = hudHolder->AddComponent<dm::UIController>();
    eng::GameObject* shield = eng::GameObject::Create("shield");
    shield->transform()->setPosition({0.f, 0.f, 20.f});
    auto* box = shield->AddComponent<eng::BoxCollider>();
    box->setSize({10.f, 6.f, 0.5f});
    box->setCenter({0.f, 3.f, 0.f});
    // The shield is not given the HUD object here; the link between a hit on the box and the
    // armour value is made by the components themselves.
    shield->AddComponent<dm::ShieldDetection>();
    frames(1);
    for (const ShieldCase& c :
         {ShieldCase{"bullet_rocket", 6.f}, ShieldCase{"Enemy_bullet_normal", 0.55f},
          ShieldCase{"Enemy_bullet_normalTank", 0.55f}}) {
        hud->armourVal = 100.f;
        // Refilled for each projectile so that the losses do not add up from one case to the next.
        hud->remainingArmourValue = 50.f;
        eng::GameObject* shot = spawn(c.templ, {0.f, 1.5f, 12.f});
        const std::string name = shot->name;
        EXPECT_TRUE(runFor(1.f, [&] { return objectsNamed(name) == 0; })) << c.templ;
        EXPECT_NEAR(hud->remainingArmourValue, 50.f - c.armour, 1e-4f) << c.templ;
    }
}

// The contact rules of an enemy projectile against an object of a tag.
struct ContactCase {
    const char* tag;
    bool explosive;
    // Whether the contact destroys the shell. The last case repeats the first with only the
    // explosive flag changed, so the flag alone accounts for the different outcome.
    bool goesOff;
};

TEST_F(RemainingTest, EnemyProjectileGoesOffOnContactUnlessIgnoredOrFused) {
    for (const ContactCase& c :
         {ContactCase{"Untagged", false, true}, ContactCase{"Player", false, true},
          ContactCase{"Particle", false, false}, ContactCase{"EnemyBullet", false, false},
          ContactCase{"Untagged", true, false}}) {
        eng::GameObject* go = eng::GameObject::Create("shell");
        go->tag = "EnemyBullet";
        auto* p = go->AddComponent<dm::DamageByEnemy>();
        p->Explosive = c.explosive;
        eng::GameObject* other = eng::GameObject::Create("other");
        other->tag = c.tag;
        frames(1);
        eng::Collision hit;
        hit.gameObject = other;
        // The contact is handed over directly, with only the other object filled in, so the rule
        // is tried without any flight or physics. The outcome shows at once as a pending
        // destruction, before another frame runs.
        p->OnCollisionEnter(hit);
        EXPECT_EQ(go->destroyPending(), c.goesOff) << c.tag << " explosive " << c.explosive;
        eng::Destroy(go);
        eng::Destroy(other);
        frames(1);
    }
}

TEST_F(RemainingTest, AFusedEnemyShellBlastsEnemiesWhenItsFuseEnds) {
    runBattle();
    eng::GameObject* near = spawn("wave_soldier", {2.f, 0.f, 0.f});
    eng::GameObject* far = spawn("wave_soldier", {40.f, 0.f, 0.f});
    eng::GameObject* go = eng::GameObject::Create("shell");
    auto* p = go->AddComponent<dm::DamageByEnemy>();
    p->Explosive = true;
    p->HitedActive = false;
    // The fuse lasts 1 s. After 50 frames (0.83 s) the shell must still be there with the near
    // soldier unhurt; 20 frames more make 1.17 s, and by then it has gone off.
    p->TimeActive = 1.f;
    // The shell stays at the origin, so the soldier 2 m away is inside the 5 m radius and the one
    // 40 m away is far outside it.
    p->ExplosionRadius = 5.f;
    frames(50);
    EXPECT_EQ(objectsNamed("shell"), 1) << "before the fuse ends";
    EXPECT_EQ(near->GetComponent<dm::EnemyHealth>()->health, 100);
    frames(20);
    EXPECT_EQ(objectsNamed("shell"), 0);
    EXPECT_LE(near->GetComponent<dm::EnemyHealth>()->health, 0) << "one rocket kills a soldier";
    EXPECT_EQ(far->GetComponent<dm::EnemyHealth>()->health, 100);
    // A dead soldier loses its enemy tag, so a search by that tag no longer finds it, although the
    // object itself still exists at this point.
    EXPECT_TRUE(near->CompareTag("Untagged"));
}

TEST_F(RemainingTest, NormalDamageTakesTheAmountFromAHitPointHolder) {
    eng::GameObject* target = eng::GameObject::Create("target");
    auto* holder = target->AddComponent<dm::DamageManager>();
    holder->HP = 50;
    eng::GameObject* go = eng::GameObject::Create("shell");
    auto* p = go->AddComponent<dm::DamageByEnemy>();
    eng::Collision hit;
    hit.gameObject = target;
    p->NormalDamage(hit);
    EXPECT_EQ(holder->HP, 30) << "the amount defaults to 20";
}

// Which of two launchers a call fires.
struct LaunchCase {
    const char* what;
    std::function<void(dm::HeliWeaponsController&)> call;
    // Rounds expected to leave the first and the second launcher. An index outside the list, such
    // as 3 or -1, must fire neither.
    int firstShots, secondShots;
};

TEST_F(RemainingTest, HelicopterWeaponsFireTheSelectedLauncher) {
    const std::vector<LaunchCase> cases = {
        {"LaunchWeapon(0)", [](auto& w) { w.LaunchWeapon(0); }, 1, 0},
        {"LaunchWeapon(1)", [](auto& w) { w.LaunchWeapon(1); }, 0, 1},
        {"LaunchWeapon(3)", [](auto& w) { w.LaunchWeapon(3); }, 0, 0},
        {"LaunchWeapon(-1)", [](auto& w) { w.LaunchWeapon(-1); }, 0, 0},
        {"LaunchWeaponn", [](auto& w) { w.LaunchWeaponn(); }, 1, 0},
        {"helimachineFiring",
         [](auto& w) {
             // The second launcher is selected on purpose: the expected result is still a shot
             // from the first, so this call does not follow the selection made before it.
             w.CurrentWeapon = 1;
             w.helimachineFiring();
         },
         1, 0},
    };
    for (const LaunchCase& c : cases) {
        eng::GameObject* heli = eng::GameObject::Create("heli");
        auto* weapons = heli->AddComponent<dm::HeliWeaponsController>();
        std::vector<eng::ProjectileLauncher*> launchers;
        for (const char* n : {"pod", "mg"}) {
            eng::GameObject* slot = eng::GameObject::Create(n);
            slot->transform()->SetParent(heli->transform(), false);
            auto* l = slot->AddComponent<eng::ProjectileLauncher>();
            l->projectile = "Enemy_bullet_normal";
            // No pause between shots, so the launcher's own timing cannot hold back the single
            // shot that is being counted.
            l->fireInterval = 0.f;
            launchers.push_back(l);
            // The order of adding sets the index: "pod" becomes weapon 0 and "mg" weapon 1.
            weapons->WeaponLists.emplace_back(slot);
        }
        frames(1);
        c.call(*weapons);
        // Shots are read off the magazine, which starts at 30 rounds; 29 left means one shot. A
        // different default magazine size would break both of these checks.
        EXPECT_EQ(30 - launchers[0]->ammoInMagazine, c.firstShots) << c.what;
        EXPECT_EQ(30 - launchers[1]->ammoInMagazine, c.secondShots) << c.what;
        eng::Destroy(heli);
        frames(1);
    }
}

TEST_F(RemainingTest, AnAlertedHelicopterRocketsTheBaseFromFiveSeconds) {
    // A large target: the box reaches from y 0 to 30 and 10 m to either side, so rockets from a
    // helicopter at height 12 and 40 m away have plenty to hit.
    dm::BaseDamageHandler* b = base({0.f, 0.f, 0.f}, {20.f, 30.f, 4.f});
    eng::GameObject* heli = spawn("helicopter", {0.f, 12.f, -40.f});
    frames(1);
    heli->GetComponent<dm::EnemyHealth>()->alertSelf();
    int rockets = 0;
    runFor(4.9f, [&] {
        // Adds up the rockets present in every frame, so one rocket is counted many times. Only a
        // sum of zero has a meaning here. Returning false keeps the wait going for its full
        // length.
        rockets += objectsNamed("bullet_rocket(Clone)");
        return false;
    });
    EXPECT_EQ(rockets, 0) << "no rocket before 5 s";
    EXPECT_FLOAT_EQ(b->health, 100.f);
    runFor(2.5f, [] { return false; });
    EXPECT_LT(b->health, 100.f) << "the rockets reach the base";
}

TEST_F(RemainingTest, AFixedSniperOpensFireFiveSecondsAfterTheAlertFourTimesASecond) {
    // The base has to come before the sniper, whose target is checked below before any frame has
    // run.
    base({0.f, 0.f, 30.f});
    eng::GameObject* go = spawn("wave_soldier", {0.f, 0.f, 0.f});
    auto* sniper = go->AddComponent<dm::FuijiEnemyController>();
    auto* firing = go->GetComponent<dm::CharacterEnemyFiring>();
    EXPECT_NE(sniper->Player, nullptr) << "finds the object tagged Player";
    frames(60);
    EXPECT_EQ(firing->fireCount, 0) << "waits for the alert";
    battle->canAlert = true;
    frames(int(4.9f * 60.f));
    EXPECT_EQ(firing->fireCount, 0) << "opens fire 5 s after the alert";
    // Now 360 frames, or 6 s, have passed since the alert. Firing began at about 5 s, so one
    // second of fire at four shots a second gives 4, with one shot of tolerance for where the
    // frames fall.
    frames(int(1.1f * 60.f));
    EXPECT_NEAR(firing->fireCount, 4, 1);
    EXPECT_GT(go->transform()->forward().z, 0.9f) << "aims at the player";

    sniper->NowDie();
    const int shots = firing->fireCount;
    EXPECT_EQ(go->transform()->parent(), nullptr);
    frames(60);
    EXPECT_EQ(firing->fireCount, shots) << "a dead sniper stops shooting";
    // With the 60 frames above this makes 306 frames, or 5.1 s after the death, just past the
    // removal. The firing component is read before this wait, while the soldier still exists.
    frames(int(4.1f * 60.f));
    EXPECT_EQ(objectsNamed("wave_soldier(Clone)"), 0) << "gone 5 s after its death";
}

TEST_F(RemainingTest, StandingTerroristsAppearOneSecondAfterTheHandOver) {
    eng::GameObject* holder = eng::GameObject::Create("group");
    auto* group = holder->AddComponent<dm::StandingTerroristFiring>();
    eng::GameObject* parent = eng::GameObject::Create("parent");
    parent->SetActive(false);
    group->grandparent = parent;
    for (int i = 0; i < 2; ++i) {
        eng::GameObject* t = eng::GameObject::Create("terrorist");
        t->SetActive(false);
        group->terroist.emplace_back(t);
    }
    group->terroist.emplace_back(nullptr);  // a missing member is skipped
    frames(1);
    group->activateTerrorist();
    // 54 frames are 0.9 s, just short of the one-second delay; the 12 that follow bring it to 1.1
    // s, just past it.
    frames(54);
    EXPECT_FALSE(parent->activeSelf());
    frames(12);
    EXPECT_TRUE(parent->activeSelf());
    for (const auto& t : group->terroist) {
        if (t) {
            EXPECT_TRUE(t->activeSelf());
        }
    }
}

TEST_F(RemainingTest, TheOlderSoundBankRegistersAndPlaysOnlyWithSoundOn) {
    eng::GameObject* go = eng::GameObject::Create("sounds");
    go->AddComponent<eng::AudioSource>();
    auto* bank = go->AddComponent<dm::EnemeFiringSounds>();
    // The bank registers itself as soon as it is added, since no frame has run yet.
    EXPECT_EQ(dm::UniversalController::Instance()->enemy_sound.get(), bank);
    bank->sound_fire = eng::ClipLibrary::get("enemy_gun_fire");
    bank->heli_Sounds = eng::ClipLibrary::get("rotor_loop");
    frames(1);
    // Reading the list of played clips also empties it, so this call drops whatever was recorded
    // earlier and the next one returns only the sounds asked for below.
    clipsPlayed();
    bank->playFireSound();
    bank->HeliSounds();
    bank->take_posSound();  // no clip set: silent
    EXPECT_EQ(clipsPlayed(), (std::vector<std::string>{"enemy_gun_fire", "rotor_loop"}));
    // The value 1 turns sound off: the same call that played a clip above now plays none.
    dm::Constants::setSound(1);
    bank->playFireSound();
    EXPECT_TRUE(clipsPlayed().empty());
}

// Parameters after an operation of the general animator switch.
struct AnimCase {
    const char* what;
    void (dm::AnimationController::*op)();
    // Expected values when all three flags start out true. A false means the operation cleared the
    // flag; a true means it set the flag or left it alone, which this table cannot tell apart.
    bool canWalk, canRun, attack;
};

TEST_F(RemainingTest, TheGeneralAnimatorSwitchSetsItsParameters) {
    for (const AnimCase& c :
         {AnimCase{"Walk", &dm::AnimationController::Walk, true, false, true},
          AnimCase{"Run", &dm::AnimationController::Run, false, true, false},
          AnimCase{"Attack", &dm::AnimationController::Attack, true, false, true},
          AnimCase{"CalmDown", &dm::AnimationController::CalmDown, false, false, true},
          AnimCase{"Idle", &dm::AnimationController::Idle, false, false, true}}) {
        eng::GameObject* go = eng::GameObject::Create("soldier");
        auto* anim = go->AddComponent<eng::Animator>();
        auto* sw = go->AddComponent<dm::AnimationController>();
        sw->anim = anim;
        // Start from every flag set, so each operation shows what it clears.
        for (const char* p : {"canWalk", "canRun", "Attack"}) anim->SetBool(p, true);
        (sw->*c.op)();
        EXPECT_EQ(anim->GetBool("canWalk"), c.canWalk) << c.what;
        EXPECT_EQ(anim->GetBool("canRun"), c.canRun) << c.what;
        EXPECT_EQ(anim->GetBool("Attack"), c.attack) << c.what;
    }
    eng::GameObject* go = eng::GameObject::Create("soldier");
    auto* sw = go->AddComponent<dm::AnimationController>();
    sw->anim = go->AddComponent<eng::Animator>();
    sw->CanHit();
    sw->CanDie();
    // The triggers are read before any frame runs, so the animator has had no update in which to
    // use them up.
    EXPECT_TRUE(sw->anim->IsTriggerSet("Hit"));
    EXPECT_TRUE(sw->anim->IsTriggerSet("Die1"));
    sw->anim = nullptr;
    sw->Walk();  // no animator: nothing
}

// What sits under a cross-hair placed in the world 5 m ahead of the camera.
struct AimCase {
    const char* what;
    const char* rootTag;
    // The root carries no collider; the box sits on the child part. With an untagged part under an
    // enemy root, red can only come from looking past the object that was hit to its parent.
    const char* partTag;
    // Sideways offset of the target. At 30 the 4 m box covers x 28 to 32, far off the line from
    // the camera through the cross-hair.
    float x;
    bool red;
};

TEST_F(RemainingTest, TheCrossHairTurnsRedOverAnEnemyOrAnEnemysPart) {
    eng::GameObject* camGo = eng::GameObject::Create("camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<eng::Camera>();
    eng::GameObject* imageGo = eng::GameObject::Create("aim");
    auto* image = imageGo->AddComponent<eng::UIImage>();
    eng::GameObject* crossHair = eng::GameObject::Create("cross_hair");
    crossHair->transform()->setPosition({0.f, 0.f, 5.f});
    auto* alert = crossHair->AddComponent<dm::AimAlert>();
    alert->aim = image;
    for (const AimCase& c : {AimCase{"enemy", "Enemy", "Enemy", 0.f, true},
                             AimCase{"enemy's part", "Enemy", "Untagged", 0.f, true},
                             AimCase{"base", "Player", "Player", 0.f, false},
                             AimCase{"enemy aside", "Enemy", "Enemy", 30.f, false}}) {
        eng::GameObject* root = eng::GameObject::Create("target");
        root->tag = c.rootTag;
        root->transform()->setPosition({c.x, 0.f, 20.f});
        eng::GameObject* part = eng::GameObject::Create("part");
        part->tag = c.partTag;
        part->transform()->SetParent(root->transform(), false);
        part->AddComponent<eng::BoxCollider>()->setSize({4.f, 4.f, 4.f});
        // Starts blue, a colour that no case expects, so both red and white must have been written
        // by the alert during the frames that follow.
        image->color = glm::vec4(0.f, 0.f, 1.f, 1.f);
        frames(2);
        const glm::vec4 want = c.red ? glm::vec4(1.f, 0.f, 0.f, 1.f) : glm::vec4(1.f);
        EXPECT_EQ(image->color, want) << c.what;
        eng::Destroy(root);
        frames(1);
    }
}

TEST_F(RemainingTest, AnEnemyKeepsPointingAtItsCivilian) {
    eng::GameObject* civil = eng::GameObject::Create("civil");
    civil->transform()->setPosition({10.f, 0.f, 0.f});
    eng::GameObject* go = eng::GameObject::Create("enemy");
    go->AddComponent<dm::EnemyPointingCivil>()->civil = civil;
    frames(1);
    EXPECT_GT(go->transform()->forward().x, 0.99f);
    // From the right to straight behind the starting direction, with a single frame to follow: the
    // enemy must turn at once, and must do so again after its first aim.
    civil->transform()->setPosition({0.f, 0.f, -10.f});
    frames(1);
    EXPECT_LT(go->transform()->forward().z, -0.99f);
}

}  // namespace
