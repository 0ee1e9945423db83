// What a battle asks of the physics each step: a field of resting bodies, a battlefield of
// still scenery with walkers and bullets, and a burst of rays (aiming, line of sight, bullets).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/core/EngineModules.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

// Counts the contact call-backs so a game-side listener is part of the cost.
class ContactCounter : public Behaviour {
  public:
    long stays = 0;
    void OnCollisionStay(const Collision&) override { ++stays; }
};

void makeGround() {
    GameObject* g = GameObject::Create("Ground");
    g->transform()->setPosition(glm::vec3(0, -0.5f, 0));
    g->AddComponent<BoxCollider>()->setSize(glm::vec3(200, 1, 200));
}

// 500 one-metre boxes on a 25 x 20 grid, settled on the ground.
std::vector<Rigidbody*> makeRestingBoxes(World& world, bool listeners) {
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 500; ++i) {
        GameObject* b = GameObject::Create("Crate");
        b->transform()->setPosition(glm::vec3((i % 25) * 2.f - 25.f, 0.5f, (i / 25) * 2.f - 20.f));
        b->AddComponent<BoxCollider>();
        bodies.push_back(b->AddComponent<Rigidbody>());
        if (listeners) b->AddComponent<ContactCounter>();
    }
    for (int i = 0; i < 50; ++i) world.frame(0.02f);
    return bodies;
}

// One fixed step of 500 boxes resting on the ground. Range(0): 1 keeps them awake (as after a
// blast), 0 lets them sleep; Range(1): 1 puts a contact listener on every box.
void BM_FixedStep500RestingBoxes(benchmark::State& state) {
    World world;
    installStandardModules(world);
    makeGround();
    bool awake = state.range(0) != 0;
    std::vector<Rigidbody*> bodies = makeRestingBoxes(world, state.range(1) != 0);
    for (auto _ : state) {
        if (awake)
            for (Rigidbody* rb : bodies) rb->WakeUp();
        world.frame(0.02f);
    }
    state.counters["pairs"] = double(PhysicsWorld::get().touchingPairCount());
}
BENCHMARK(BM_FixedStep500RestingBoxes)
    ->ArgNames({"awake", "listeners"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// Out of line, so that an instruction-counting profiler can count the timed steps alone
// (valgrind --tool=callgrind --toggle-collect='*timedStep*').
template <class F>
[[gnu::noinline]] void timedStep(F& step) {
    step();
}

// One fixed step of a battlefield: 1500 still colliders (walls, crates, trees, the parts of
// bases), 60 walkers moved through their transforms each step (each a kinematic capsule with a
// trigger box), and 200 bullets flying at 80 m/s, sent back when they leave the field.
void BM_FixedStepBattlefield(benchmark::State& state) {
    World world;
    installStandardModules(world);
    makeGround();
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-90.f, 90.f), size(0.5f, 4.f), unit(-1.f, 1.f);
    for (int i = 0; i < 1500; ++i) {
        GameObject* g = GameObject::Create("Scenery");
        g->transform()->setPosition(glm::vec3(pos(rng), size(rng) * 0.5f, pos(rng)));
        g->transform()->setEulerAngles(glm::vec3(0.f, unit(rng) * 180.f, 0.f));
        g->AddComponent<BoxCollider>()->setSize(glm::vec3(size(rng), size(rng), size(rng)));
    }
    struct Walker {
        Transform* t;
        glm::vec3 home, heading;
    };
    std::vector<Walker> walkers;
    for (int i = 0; i < 60; ++i) {
        GameObject* w = GameObject::Create("Walker");
        glm::vec3 home(pos(rng), 1.f, pos(rng));
        w->transform()->setPosition(home);
        w->AddComponent<CapsuleCollider>();
        w->AddComponent<Rigidbody>()->setIsKinematic(true);
        GameObject* sense = GameObject::Create("Sense");
        sense->transform()->SetParent(w->transform(), false);
        auto* box = sense->AddComponent<BoxCollider>();
        box->setIsTrigger(true);
        box->setSize(glm::vec3(3.f));
        sense->AddComponent<ContactCounter>();
        walkers.push_back(
            {w->transform(), home, glm::normalize(glm::vec3(unit(rng), 0, unit(rng)))});
    }
    std::vector<Rigidbody*> bullets;
    auto aim = [&](Rigidbody* rb) {
        rb->transform()->setPosition(glm::vec3(pos(rng), 1.5f, -95.f));
        rb->setVelocity(glm::vec3(unit(rng) * 10.f, 0.f, 80.f));
    };
    for (int i = 0; i < 200; ++i) {
        GameObject* b = GameObject::Create("Bullet");
        b->AddComponent<SphereCollider>()->setRadius(0.05f);
        auto* rb = b->AddComponent<Rigidbody>();
        rb->setUseGravity(false);
        rb->setMass(0.05f);
        rb->setCollisionDetectionMode(CollisionDetectionMode::Continuous);
        b->AddComponent<ContactCounter>();
        bullets.push_back(rb);
        aim(rb);
        rb->transform()->setPosition(rb->transform()->position() +
                                     glm::vec3(0, 0, unit(rng) * 90.f + 90.f));
    }
    int frame = 0;
    auto step = [&] {
        ++frame;
        for (Walker& w : walkers)
            w.t->setPosition(w.home + w.heading * (4.f * std::sin(float(frame) * 0.02f)));
        for (Rigidbody* rb : bullets) {
            glm::vec3 p = rb->transform()->position();
            if (p.z > 95.f || std::abs(p.x) > 100.f || p.y < 0.f) aim(rb);
        }
        world.frame(0.02f);
    };
    for (int i = 0; i < 50; ++i) step();
    for (auto _ : state) timedStep(step);
    state.counters["objects"] = double(PhysicsWorld::get().simulatedObjectCount());
}
BENCHMARK(BM_FixedStepBattlefield)->Unit(benchmark::kMicrosecond);

// 1000 rays of up to 100 m against 500 static boxes scattered over 100 x 100 m.
void BM_1000RaycastsAgainst500Colliders(benchmark::State& state) {
    World world;
    installStandardModules(world);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-50.f, 50.f), h(0.f, 3.f), dir(-1.f, 1.f);
    for (int i = 0; i < 500; ++i) {
        GameObject* b = GameObject::Create("Obstacle");
        b->transform()->setPosition(glm::vec3(pos(rng), h(rng), pos(rng)));
        b->AddComponent<BoxCollider>()->setSize(glm::vec3(1.f + h(rng)));
    }
    struct Ray {
        glm::vec3 origin, direction;
    };
    std::vector<Ray> rays;
    for (int i = 0; i < 1000; ++i)
        rays.push_back({glm::vec3(pos(rng), h(rng), pos(rng)),
                        glm::vec3(dir(rng), dir(rng) * 0.2f, dir(rng))});
    world.frame(0.02f);
    long hits = 0;
    for (auto _ : state) {
        RaycastHit hit;
        for (const Ray& r : rays) hits += Physics::Raycast(r.origin, r.direction, 100.f, &hit);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit%"] = 100.0 * double(hits) / double(state.iterations() * 1000);
}
BENCHMARK(BM_1000RaycastsAgainst500Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
