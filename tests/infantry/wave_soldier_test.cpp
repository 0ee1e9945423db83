// Wave soldiers: walking to the firing spot on the navigation mesh, shooting at the bases,
// switching to the second base, and what their projectiles do to a base.
#include <gtest/gtest.h>

#include "battle/BaseDamageHandler.h"
#include "infantry/CharacterEnemyFiring.h"
#include "infantry/EnemyFixture.h"
#include "infantry/EnemyHealth.h"
#include "platform/navigation/NavMeshBuildInput.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/BoxCollider.h"

namespace {

// Runs infantry soldiers against bases in a small battle and checks what they do and what their
// shots cost. The fixture lays a navigation mesh and puts the shared walking target at z = 10;
// tests then add bases, start the battle where shooting is wanted, spawn a soldier and step frames
// until a condition holds. Bases go in before the soldier, and their order in the battle's list
// decides which is attacked first. A base is made to fall by taking away its "Player" tag, not by
// draining its health.
struct WaveSoldierTest : EnemyFixture {
    eng::GameObject* destination = nullptr;

    void SetUp() override {
        EnemyFixture::SetUp();
        eng::NavMeshBuildInput in;
        in.addGround(glm::vec3(0.f), glm::vec2(80.f, 80.f));
        std::string err;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on ground
        // without a mesh.
        ASSERT_TRUE(eng::NavigationWorld::get().buildFrom(in, &err)) << err;
        destination = eng::GameObject::Create("destination");
        destination->transform()->setPosition({0.f, 0.f, 10.f});
    }
    // A base: a "Player" box with its damage handler, added to the battle's bases.
    dm::BaseDamageHandler* base(const glm::vec3& at) {
        eng::GameObject* go = eng::GameObject::Create("base");
        go->tag = "Player";
        go->transform()->setPosition(at);
        auto* box = go->AddComponent<eng::BoxCollider>();
        box->setSize({6.f, 4.f, 2.f});
        // Half the height of 4 lifts the box to stand on the ground, y 0 to 4. With a depth of 2,
        // a base at z = 25 has its front face at z = 24.
        box->setCenter({0.f, 2.f, 0.f});
        auto* b = go->AddComponent<dm::BaseDamageHandler>();
        b->health = 100.f;
        battle->Players.emplace_back(b);
        return b;
    }
    dm::CharacterEnemyFiring* soldier(const glm::vec3& at) {
        eng::GameObject* go = spawn("wave_soldier", at);
        auto* f = go->GetComponent<dm::CharacterEnemyFiring>();
        f->destination = destination->transform();
        return f;
    }
    // Runs until done() or the time is up; true when done.
    bool runFor(float seconds, const std::function<bool()>& done) {
        // The condition is checked after each frame, so at least one frame passes even if it
        // already holds. A callback that returns false turns this into a plain wait: 1.5 s is 90
        // frames.
        for (int i = 0; i < int(seconds * 60.f); ++i) {
            frames(1);
            if (done()) return true;
        }
        return false;
    }
};

TEST_F(WaveSoldierTest, WalksToItsSpotStopsAndShootsTheBaseTwiceASecond) {
    base({0.f, 0.f, 25.f});
    runBattle();
    dm::CharacterEnemyFiring* s = soldier({0.f, 0.f, -20.f});
    ASSERT_TRUE(runFor(20.f, [&] { return s->isFire; })) << "never reached its firing spot";
    const glm::vec3 p = s->transform()->position();
    // Distance to the destination on the ground plane; height is ignored.
    const float left = glm::length(glm::vec2(p.x, p.z - 10.f));
    EXPECT_LE(left, 5.5f);
    EXPECT_GE(left, 2.f);
    EXPECT_TRUE(s->isStopAndFire);

    int seen = 0;
    const int shotsBefore = s->fireCount;
    // Looks at every frame and keeps the highest count, because a single look could fall between
    // two projectiles.
    runFor(3.f, [&] {
        seen = std::max(seen, objectsNamed("Enemy_bullet_normal(Clone)"));
        return false;
    });
    EXPECT_GE(seen, 1) << "no projectile in flight";
    EXPECT_NEAR(s->fireCount - shotsBefore, 6, 1) << "one shot every 0.5 s";
    // The soldier faces the base it shoots at.
    EXPECT_GT(s->transform()->forward().z, 0.9f);
}

TEST_F(WaveSoldierTest, DoesNotShootBeforeTheBattleRuns) {
    base({0.f, 0.f, 25.f});
    dm::CharacterEnemyFiring* s = soldier({0.f, 0.f, -5.f});
    runFor(12.f, [] { return false; });
    EXPECT_TRUE(s->isFire) << "walking does not wait for the battle";
    EXPECT_EQ(s->fireCount, 0);
}

TEST_F(WaveSoldierTest, ASoldierPlacedOnItsDestinationNeverOpensFire) {
    base({0.f, 0.f, 25.f});
    runBattle();
    dm::CharacterEnemyFiring* s = soldier({0.f, 0.f, 10.f});
    runFor(4.f, [] { return false; });
    EXPECT_FALSE(s->isFire);
    EXPECT_EQ(s->fireCount, 0);
}

TEST_F(WaveSoldierTest, TurnsToTheSecondBaseWhenTheFirstFalls) {
    dm::BaseDamageHandler* first = base({0.f, 0.f, 25.f});
    dm::BaseDamageHandler* second = base({20.f, 0.f, 25.f});
    runBattle();
    dm::CharacterEnemyFiring* s = soldier({0.f, 0.f, 4.f});
    ASSERT_TRUE(runFor(5.f, [&] { return s->fireCount > 0; }));
    // Only the tag changes; the object stays in the world and in the battle's list.
    first->gameObject()->tag = "Untagged";
    ASSERT_TRUE(runFor(2.f, [&] { return s->player == second->gameObject(); }));
    const int before = s->fireCount;
    runFor(1.5f, [] { return false; });
    EXPECT_GT(s->fireCount, before);
    // From about z = 5 the second base lies near (20, 20) away, giving a forward x of about 0.7;
    // facing the first base would give about 0.
    EXPECT_GT(s->transform()->forward().x, 0.5f) << "aims at the second base";
}

TEST_F(WaveSoldierTest, WithASingleBaseDestroyedTheSoldierStopsShooting) {
    dm::BaseDamageHandler* only = base({0.f, 0.f, 25.f});
    runBattle();
    dm::CharacterEnemyFiring* s = soldier({0.f, 0.f, 4.f});
    ASSERT_TRUE(runFor(5.f, [&] { return s->fireCount > 0; }));
    only->gameObject()->tag = "Untagged";
    // Forty frames are about 0.67 s, longer than the 0.5 s between shots, so a shot already under
    // way is counted before the comparison starts.
    frames(40);
    const int before = s->fireCount;
    runFor(2.f, [] { return false; });
    EXPECT_EQ(s->fireCount, before);
    EXPECT_EQ(s->player, only->gameObject());
}

TEST_F(WaveSoldierTest, ADeadSoldierIsRemovedAfterItsFall) {
    runBattle();
    dm::CharacterEnemyFiring* s = soldier({0.f, 0.f, -10.f});
    frames(2);
    auto* hp = s->GetComponent<dm::EnemyHealth>();
    hp->DamageEnemy(false, false, 0);
    EXPECT_TRUE(s->isDead);
    frames(2 * 60);
    EXPECT_EQ(objectsNamed("wave_soldier(Clone)"), 1);
    frames(60);
    EXPECT_EQ(objectsNamed("wave_soldier(Clone)"), 0);
}

// A shot straight at a base from 10 m; the base's health afterwards.
struct BulletCase {
    const char* templ;
    float damage;
};

TEST_F(WaveSoldierTest, EnemyBulletsHurtABaseByTheirKind) {
    for (const BulletCase& c :
         {BulletCase{"Enemy_bullet_normal", 0.5f}, BulletCase{"Enemy_bullet_normalTank", 0.3f}}) {
        // The base of the round before has been destroyed, so its entry must not stay in the list.
        battle->Players.clear();
        dm::BaseDamageHandler* b = base({0.f, 0.f, 25.f});
        frames(1);
        eng::GameObject* shot = spawn(c.templ, {0.f, 1.5f, 15.f});
        // Copied while the projectile exists, since the object is gone once it hits.
        const std::string name = shot->name;
        runFor(1.f, [&] { return objectsNamed(name) == 0; });
        EXPECT_FLOAT_EQ(b->health, 100.f - c.damage) << c.templ;
        EXPECT_EQ(objectsNamed(name), 0) << "the projectile goes off on the base";
        eng::Destroy(b->gameObject());
        frames(1);
    }
}

}  // namespace
