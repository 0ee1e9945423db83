// The projectile launcher kit with real physics: the fire interval and magazine limit the
// rate, reloads refill from the reserve, shots scatter inside the spread cone, projectiles fly
// through ignored tags, and a very fast bullet still hits a thin wall.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "EngineWorld.h"
#include "platform/kits/HitPoints.h"
#include "platform/kits/ProjectileDamage.h"
#include "platform/kits/ProjectileLauncher.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

struct ProjectileKit : ::testing::Test {
    EngineWorld world;

    void SetUp() override {
        PhysicsWorld::get();
        world.registerTemplate("kit_round", [](GameObject& go) {
            auto* p = go.AddComponent<ProjectileDamage>();
            p->speed = 100.f;
            p->damage = 25;
            p->impactEffect = "kit_spark";
        });
        world.registerTemplate("kit_spark", [](GameObject&) {});
        // A fat round with a body of its own, like a rocket.
        world.registerTemplate("kit_rocket", [](GameObject& go) {
            go.AddComponent<SphereCollider>()->setRadius(0.2f);
            auto* p = go.AddComponent<ProjectileDamage>();
            p->speed = 50.f;
            p->damage = 40;
            p->radius = 0.2f;
        });
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) world.frame(0.02f);
    }
    ProjectileLauncher* launcher(float interval = 0.1f) {
        GameObject* gun = GameObject::Create("gun");
        auto* l = gun->AddComponent<ProjectileLauncher>();
        l->projectile = "kit_round";
        l->fireInterval = interval;
        return l;
    }
    // A box wall across the +Z axis at distance z.
    GameObject* wall(const std::string& tag, float z, float thickness, int hp = 0) {
        GameObject* w = GameObject::Create("wall_" + tag);
        w->tag = tag;
        w->transform()->setPosition({0.f, 0.f, z});
        w->AddComponent<BoxCollider>()->setSize({6.f, 6.f, thickness});
        if (hp > 0) w->AddComponent<HitPoints>()->HP = hp;
        return w;
    }
    int rounds() const {
        int n = 0;
        for (auto& o : world.objects())
            if (!o->destroyPending() && o->name == "kit_round(Clone)") ++n;
        return n;
    }
};

}  // namespace

TEST_F(ProjectileKit, FireIntervalLimitsTheRate) {
    ProjectileLauncher* l = launcher(0.1f);
    l->infiniteAmmo = true;
    EXPECT_TRUE(l->Shoot());
    EXPECT_FALSE(l->Shoot()) << "a second shot in the same instant";
    steps(4);  // 0.08 s
    EXPECT_FALSE(l->Shoot());
    steps(1);  // 0.1 s
    EXPECT_TRUE(l->Shoot());
    EXPECT_EQ(rounds(), 2);

    // Called every frame for the next 49 frames (to 1.08 s), it fires at 0.2, 0.3 ... 1.0 s.
    int fired = 0;
    for (int i = 0; i < 50; ++i) {
        fired += l->Shoot() ? 1 : 0;
        steps(1);
    }
    EXPECT_EQ(fired, 9);
}

TEST_F(ProjectileKit, MagazineEmptiesThenReloadsFromTheReserve) {
    ProjectileLauncher* l = launcher(0.f);
    l->magazineSize = l->ammoInMagazine = 3;
    l->reserveAmmo = 4;
    l->reloadTime = 0.5f;
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(l->Shoot());
        steps(1);
    }
    EXPECT_TRUE(l->reloading());
    EXPECT_FALSE(l->Shoot()) << "dry while reloading";
    steps(24);  // the fourth frame after the last shot is 0.5 s
    EXPECT_FALSE(l->reloading());
    EXPECT_EQ(l->ammoInMagazine, 3);
    EXPECT_EQ(l->reserveAmmo, 1);

    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(l->Shoot());
        steps(1);
    }
    steps(30);
    EXPECT_EQ(l->ammoInMagazine, 1) << "the last round of the reserve";
    EXPECT_EQ(l->reserveAmmo, 0);
    EXPECT_TRUE(l->Shoot());
    steps(30);
    EXPECT_FALSE(l->Shoot()) << "nothing left anywhere";
    EXPECT_FALSE(l->reloading());

    l->addAmmo(5);  // a pick-up refills a dry gun
    steps(30);
    EXPECT_EQ(l->ammoInMagazine, 3);
    EXPECT_EQ(l->reserveAmmo, 2);
}

TEST_F(ProjectileKit, ShotsScatterInsideTheSpreadCone) {
    ProjectileLauncher* l = launcher(0.f);
    l->infiniteAmmo = true;
    l->spread = 4.f;
    l->transform()->setEulerAngles({0.f, 30.f, 0.f});
    const glm::vec3 axis = l->transform()->forward();
    std::set<int> directions;
    float widest = 0.f;
    for (int i = 0; i < 300; ++i) {
        world.time().time += 0.01;
        ASSERT_TRUE(l->Shoot());
        const glm::vec3 f = l->lastShot().at(0)->transform()->forward();
        const float angle = glm::degrees(std::acos(glm::clamp(glm::dot(f, axis), -1.f, 1.f)));
        EXPECT_LE(angle, 4.f + 1e-3f);
        widest = std::max(widest, angle);
        directions.insert(int(f.x * 1000.f) * 10000 + int(f.y * 1000.f));
    }
    EXPECT_GT(widest, 3.f) << "the cone is used to its edge";
    EXPECT_GT(directions.size(), 250u) << "shots differ";
}

TEST_F(ProjectileKit, IgnoredTagsAreFlownThroughAndTargetsTakeDamage) {
    wall("Player", 5.f, 0.5f);
    GameObject* target = wall("Enemy", 12.f, 0.5f, 100);
    ProjectileLauncher* l = launcher();
    l->ignoreTags = {"Player"};
    l->targetTags = {"Enemy"};
    ASSERT_TRUE(l->Shoot());
    steps(15);
    EXPECT_EQ(target->GetComponent<HitPoints>()->HP, 75);
    EXPECT_EQ(rounds(), 0) << "the round ends at its hit";

    // Without the ignore list the first wall stops it.
    l->ignoreTags.clear();
    world.time().time += 1.0;
    ASSERT_TRUE(l->Shoot());
    steps(15);
    EXPECT_EQ(target->GetComponent<HitPoints>()->HP, 75);
}

TEST_F(ProjectileKit, FastBulletHitsAThinWallAndLeavesAnImpact) {
    GameObject* w = wall("Enemy", 40.f, 0.02f, 30);
    Ref<GameObject> wallRef(w);
    ProjectileLauncher* l = launcher();
    l->projectileSpeed = 1500.f;  // 30 m per fixed step
    l->owner = l->gameObject();
    ASSERT_TRUE(l->Shoot());
    steps(1);
    steps(1);
    EXPECT_EQ(w->GetComponent<HitPoints>()->HP, 5);
    int sparks = 0;
    for (auto& o : world.objects())
        if (o->name == "kit_spark(Clone)") {
            ++sparks;
            EXPECT_NEAR(o->transform()->position().z, 40.f, 0.05f);
        }
    EXPECT_EQ(sparks, 1);

    // A second hit takes the last points: the holder dies and goes away.
    world.time().time += 1.0;
    ASSERT_TRUE(l->Shoot());
    steps(3);
    EXPECT_FALSE(wallRef) << "the holder died and went away";
}

// A fat round touches what passes beside its centre line; its own body, which the cast starts
// inside, neither stops it nor hides what it grazes.
TEST_F(ProjectileKit, AFatRoundHitsWhatItGrazesBesideItsLine) {
    GameObject* target = GameObject::Create("post");
    target->tag = "Enemy";
    target->transform()->setPosition({0.6f, 0.f, 10.f});  // its edge 0.1 m off the line
    target->AddComponent<BoxCollider>()->setSize({1.f, 1.f, 1.f});
    target->AddComponent<HitPoints>()->HP = 100;
    ProjectileLauncher* l = launcher();
    l->projectile = "kit_rocket";
    ASSERT_TRUE(l->Shoot());
    steps(20);
    EXPECT_EQ(target->GetComponent<HitPoints>()->HP, 60) << "the graze is a hit";

    // Farther off than its radius, it flies past.
    target->transform()->setPosition({0.8f, 0.f, 10.f});
    target->GetComponent<HitPoints>()->HP = 100;
    world.time().time += 1.0;
    ASSERT_TRUE(l->Shoot());
    steps(20);
    EXPECT_EQ(target->GetComponent<HitPoints>()->HP, 100);
}

TEST_F(ProjectileKit, ProjectileRemovesItselfWhenItsLifeEnds) {
    ProjectileLauncher* l = launcher();
    ASSERT_TRUE(l->Shoot());
    l->lastShot().at(0)->GetComponent<ProjectileDamage>()->lifeTime = 0.2f;
    steps(5);
    EXPECT_EQ(rounds(), 1);
    steps(8);
    EXPECT_EQ(rounds(), 0);
}

// The projectile faces its velocity after every step: along a falling arc, and again after
// something else turned it.
TEST_F(ProjectileKit, ProjectileFacesItsVelocityAfterEachStep) {
    ProjectileLauncher* l = launcher();
    ASSERT_TRUE(l->Shoot());
    GameObject* shot = l->lastShot().at(0);
    auto* p = shot->GetComponent<ProjectileDamage>();
    auto facesVelocity = [&] {
        const glm::vec3 v = glm::normalize(p->velocity());
        return glm::dot(shot->transform()->forward(), v) > 0.99999f;
    };
    steps(2);
    EXPECT_TRUE(facesVelocity()) << "a straight flight";
    shot->transform()->setForward(glm::vec3(1, 0, 0));
    steps(1);
    EXPECT_TRUE(facesVelocity()) << "turned aside by someone else";
    p->gravity = 30.f;
    float lastPitch = shot->transform()->forward().y;
    for (int i = 0; i < 5; ++i) {
        steps(1);
        EXPECT_TRUE(facesVelocity()) << "falling, step " << i;
        EXPECT_LT(shot->transform()->forward().y, lastPitch) << "the nose drops, step " << i;
        lastPitch = shot->transform()->forward().y;
    }
}

namespace {

// Opens a wall (enables its collider) in its FixedUpdate once the given step has come.
class Gate : public Behaviour {
  public:
    GameObject* wall = nullptr;
    int openAt = 0;
    int steps = 0;
    void FixedUpdate() override {
        if (++steps == openAt) wall->GetComponent<BoxCollider>()->setEnabled(true);
    }
};

// Counts the rounds that struck its object, in the order they struck.
class StrikeLog : public Behaviour {
  public:
    std::vector<int>* log = nullptr;
    int id = 0;
    void OnCollisionEnter(const Collision&) override { log->push_back(id); }
};

}  // namespace

// The rounds fly after every FixedUpdate of the step, so a wall that a behaviour made later
// than the rounds opens in the step is in their way; and they fly in the order they were
// fired, each on its own contact.
TEST_F(ProjectileKit, RoundsFlyAfterEveryFixedUpdateInTheOrderTheyWereFired) {
    std::vector<int> struck;
    ProjectileLauncher* l = launcher(0.f);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(l->Shoot());
        auto* s = l->lastShot().at(0)->AddComponent<StrikeLog>();
        s->log = &struck;
        s->id = i;
        world.time().time += 1.0;
    }
    GameObject* w = wall("Enemy", 5.f, 0.2f, 100);
    w->GetComponent<BoxCollider>()->setEnabled(false);
    auto* gate = GameObject::Create("gate")->AddComponent<Gate>();
    gate->wall = w;
    gate->openAt = 3;  // the rounds (2 m a step) are at 4 m after two steps, 6 m after three
    steps(3);
    EXPECT_EQ(struck, (std::vector<int>{0, 1, 2})) << "every round struck, in firing order";
    EXPECT_EQ(w->GetComponent<HitPoints>()->HP, 25);
}

namespace {

// On its round's hit: removes another round at once and fires a new one.
class HitAftermath : public Behaviour {
  public:
    GameObject* victim = nullptr;
    GameObject** fired = nullptr;
    void OnCollisionEnter(const Collision&) override {
        World::current().destroyImmediate(victim);
        *fired = World::current().instantiate("kit_round", {0.f, 0.f, 0.f}, glm::quat(1, 0, 0, 0));
    }
};

}  // namespace

// A round that another round's hit removes at once is not flown any more in that step, and one
// fired meanwhile first flies in the next step, after its Start.
TEST_F(ProjectileKit, ARoundRemovedDuringTheFlightIsSkippedAndOneFiredThenWaitsForItsStart) {
    wall("Enemy", 1.5f, 0.2f, 100);
    ProjectileLauncher* l = launcher(0.f);
    GameObject* rounds3[3];
    for (GameObject*& r : rounds3) {
        ASSERT_TRUE(l->Shoot());
        r = l->lastShot().at(0);
        world.time().time += 1.0;
    }
    rounds3[1]->transform()->setPosition({3.f, 0.f, 0.f});  // clear of the wall
    GameObject* fired = nullptr;
    auto* a = rounds3[0]->AddComponent<HitAftermath>();
    a->victim = rounds3[1];
    a->fired = &fired;
    steps(1);
    ASSERT_NE(fired, nullptr);
    Ref<GameObject> late(fired);
    EXPECT_EQ(rounds(), 1) << "the first and third rounds went off at the wall; the second is gone";
    ASSERT_TRUE(late);
    EXPECT_NEAR(late->transform()->position().z, 0.f, 1e-4f) << "not flown before its Start";
    steps(1);
    EXPECT_FALSE(late) << "then flew into the wall";
}
