// What a battle asks of the physics each step: a field of resting bodies and a burst of
// rays (aiming, line of sight, bullets).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/core/EngineModules.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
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
