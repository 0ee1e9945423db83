// What the player's projectiles, grenades and obstacles do on impact: obstacle damage by
// bullet and rocket, tags that neither take damage nor stop the shot, rocket blasts, enemy
// damage by weapon and upgrade level, and the player's body counting every fourth hit.
#include <gtest/gtest.h>

#include "infantry/EnemyHealth.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "player/Damage.h"
#include "player/GernadeAI.h"
#include "player/ObstacleExplosion.h"
#include "player/PlayerHealth.h"
#include "prefabs/PlayerPrefabs.h"
#include "support/GameFixture.h"

namespace {

struct Impact : GameFixture {
    void SetUp() override {
        GameFixture::SetUp();
        eng::PhysicsWorld::get();
        // Templates go into the current world, so this has to follow the base SetUp. Instantiate
        // later finds them by name, as shoot() does.
        dm::registerPlayerTemplates(eng::World::current().templates());
    }
    void step(int n = 1) {
        // One frame is 0.02 s, and the frame counts in the tests follow from it: the 10 frames
        // shoot() runs by default are 0.2 s of flight.
        for (int i = 0; i < n; ++i) world->frame(0.02f);
    }
    eng::GameObject* block(const std::string& tag, const glm::vec3& pos, float size = 2.f) {
        eng::GameObject* go = eng::GameObject::Create("block_" + tag);
        go->tag = tag;
        go->transform()->setPosition(pos);
        go->AddComponent<eng::BoxCollider>()->setSize(glm::vec3(size));
        return go;
    }
    dm::ObstacleExplosion* obstacle(const glm::vec3& pos) {
        return block("Obstacle", pos)->AddComponent<dm::ObstacleExplosion>();
    }
    // Shoots a template from the origin along +Z and lets it fly.
    void shoot(const std::string& templ, int frames = 10) {
        eng::Instantiate(templ, glm::vec3(0.f, 0.f, 0.f));
        step(frames);
    }
    // Objects already marked for destruction are left out, because they stay in the world's list
    // for a while. Instantiated copies carry the template name plus "(Clone)".
    int alive(const std::string& name) const {
        int n = 0;
        for (auto& o : world->objects())
            if (!o->destroyPending() && o->name == name) ++n;
        return n;
    }
};

}  // namespace

// A fresh obstacle has 100 health and a bullet takes 50, so the first leaves 50 and the second 0.
TEST_F(Impact, ObstacleSurvivesOneBulletAndFallsToTheSecondOrToOneRocket) {
    auto* crate = obstacle({0.f, 0.f, 20.f});
    shoot("bullet_normal");
    EXPECT_FLOAT_EQ(crate->health, 50.f);
    EXPECT_FALSE(crate->destroyed);
    EXPECT_EQ(alive("bullet_normal(Clone)"), 0) << "the bullet went off";
    // The Ref turns false once the component is gone, which the raw crate pointer cannot show.
    eng::Ref<dm::ObstacleExplosion> crateRef(crate);
    // Seven frames, 0.14 s, are enough for the hit but too short for the delayed removal, so the
    // destroyed flag can still be read. The six frames after it add 0.12 s, more than the 0.1 s
    // delay.
    shoot("bullet_normal", 7);
    ASSERT_TRUE(crateRef);
    EXPECT_TRUE(crate->destroyed);
    step(6);
    EXPECT_FALSE(crateRef) << "gone 0.1 s later";

    eng::Ref<dm::ObstacleExplosion> barrel(obstacle({0.f, 0.f, 20.f}));
    shoot("bullet_rocket_Player", 20);
    EXPECT_FALSE(barrel) << "300 on a direct hit, 800 from the blast";
}

TEST_F(Impact, DestroyedObstacleIgnoresFurtherDamage) {
    auto* crate = obstacle({0.f, 0.f, 20.f});
    crate->setDamage(100.f);
    EXPECT_TRUE(crate->destroyed);
    // Without the guard on destroyed obstacles this would take health from 0 to -50.
    crate->setDamage(50.f);
    EXPECT_FLOAT_EQ(crate->health, 0.f);
}

TEST_F(Impact, ParticleAndOwnTagNeitherDamageNorGoOff) {
    for (const char* tag : {"Particle", "Untagged"}) {
        SCOPED_TRACE(tag);
        eng::GameObject* b = eng::Instantiate("bullet_normal");
        auto* dmg = b->GetComponent<dm::Damage>();
        auto* hp = block(tag, {0.f, 0.f, 50.f})->AddComponent<dm::ObstacleExplosion>();
        // OnHit is called directly and no frame runs before the checks, so neither flight nor
        // collision can affect the result.
        dmg->OnHit(hp->gameObject());
        EXPECT_FALSE(b->destroyPending()) << "it did not go off";
        EXPECT_FLOAT_EQ(hp->health, 100.f);
        eng::Destroy(b);
        eng::Destroy(hp->gameObject());
        step();
    }
}

TEST_F(Impact, TimedProjectileGoesOffAfterItsFuse) {
    eng::GameObject* b = eng::Instantiate("bullet_normal", glm::vec3(0.f, 100.f, 0.f));
    auto* d = b->GetComponent<dm::Damage>();
    d->HitedActive = false;
    // With impact switched off, the fuse counts from timetemp: after 3 frames (0.06 s) the bullet
    // is still there, after 7 (0.14 s) it is gone.
    d->TimeActive = 0.1f;
    d->timetemp = eng::Time::time();
    step(3);
    EXPECT_EQ(alive("bullet_normal(Clone)"), 1);
    step(4);
    EXPECT_EQ(alive("bullet_normal(Clone)"), 0);
}

// Levels are stored before the shots are created. A tank at levels 2 and 1 goes from 2000 to 1975
// by the bullet and to 1775 by the rocket, while a soldier loses the level 0 amounts even with
// level 3 stored.
TEST_F(Impact, EnemiesTakeDamageByWeaponAndUpgradeLevel) {
    struct Case {
        dm::EnemyHealth::enemyType kind;
        int mgLevel, rocketLevel;
        int bulletLoss, rocketLoss;
    };
    const Case cases[] = {
        {dm::EnemyHealth::enemyType::character, 3, 3, 10, 150},  // soldiers take level 0
        {dm::EnemyHealth::enemyType::tank, 0, 0, 10, 150},
        {dm::EnemyHealth::enemyType::tank, 2, 1, 25, 200},
        {dm::EnemyHealth::enemyType::tank, 3, 3, 35, 350},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mgLevel * 10 + c.rocketLevel);
        eng::Prefs::SetInt("Guns_0_Damage", c.mgLevel);
        eng::Prefs::SetInt("Guns_1_Damage", c.rocketLevel);
        eng::GameObject* enemy = block("Enemy", {0.f, 0.f, 20.f});
        auto* eh = enemy->AddComponent<dm::EnemyHealth>();
        eh->selectedType = c.kind;
        // Enough health to outlive both shots in each case, so the losses can be read exactly.
        eh->health = 2000;
        step();
        shoot("bullet_normal");
        EXPECT_EQ(eh->health, 2000 - c.bulletLoss);
        shoot("bullet_rocket_Player", 20);
        EXPECT_EQ(eh->health, 2000 - c.bulletLoss - c.rocketLoss)
            << "no direct rocket damage, the blast once";
        eng::Destroy(enemy);
        step();
    }
}

// The grenade sits at the origin. The soldier 4 units away loses 150 of 400, the one 6.5 units
// away nothing, so the edge of the range lies between them.
TEST_F(Impact, GrenadeHurtsEnemiesInsideItsRangeOnly) {
    auto* nearSoldier = block("Enemy", {4.f, 0.f, 0.f}, 0.5f)->AddComponent<dm::EnemyHealth>();
    auto* farSoldier = block("Enemy", {6.5f, 0.f, 0.f}, 0.5f)->AddComponent<dm::EnemyHealth>();
    nearSoldier->health = farSoldier->health = 400;
    step();
    eng::GameObject* g = eng::GameObject::Create("g");
    auto* ai = g->AddComponent<dm::GernadeAI>();
    ai->Damage();
    EXPECT_EQ(nearSoldier->health, 250);
    EXPECT_EQ(farSoldier->health, 400);
}

TEST_F(Impact, EveryFourthHitOnThePlayerCounts) {
    eng::GameObject* body = eng::GameObject::Create("player");
    auto* ph = body->AddComponent<dm::PlayerHealth>();
    // Any registered template would do here; this one gives the pain effect a name that alive()
    // can count.
    ph->painFadeObject = "muzzle_flash";
    step();
    EXPECT_FLOAT_EQ(ph->health, 100.f);
    // Three hits change nothing and the fourth takes its own 10, not the sum of 40. Eight hits
    // therefore leave 80, and the count is back at its start for the part below.
    for (int i = 0; i < 3; ++i) ph->DamagePlayer(10.f, false);
    EXPECT_FLOAT_EQ(ph->health, 100.f);
    ph->DamagePlayer(10.f, false);
    EXPECT_FLOAT_EQ(ph->health, 90.f);
    for (int i = 0; i < 4; ++i) ph->DamagePlayer(10.f, false);
    EXPECT_FLOAT_EQ(ph->health, 80.f);

    // A counted hit that leaves 15 shows the pain effect; one that leaves 0 does not.
    ph->health = 25.f;
    for (int i = 0; i < 4; ++i) ph->DamagePlayer(10.f, false);
    EXPECT_EQ(alive("muzzle_flash(Clone)"), 1);
    for (int i = 0; i < 4; ++i) ph->DamagePlayer(15.f, false);
    EXPECT_EQ(alive("muzzle_flash(Clone)"), 1);
}
