// Frame cost of the animators alone: soldiers' models (the eight parts of ours) playing the
// soldier clips through a state machine, each a little out of step with the others, walking
// and now and then stopping to fire (so some are always cross-fading).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "content/ProceduralClips.h"
#include "platform/animation/Animator.h"
#include "platform/core/Random.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

std::shared_ptr<const AnimatorController> machine() {
    auto m = std::make_shared<AnimatorController>();
    m->addState("walk", dm::ProceduralClips::soldier("walk"));
    m->addState("fire", dm::ProceduralClips::soldier("fire"));
    m->addState("idle", dm::ProceduralClips::soldier("idle"));
    m->addTransition("walk", "fire").whenTrue("canFire").fade(0.1f);
    m->addTransition("fire", "walk").whenFalse("canFire").fade(0.15f);
    m->addTransition("walk", "idle").whenFalse("canWalk");
    m->addTransition("idle", "walk").whenTrue("canWalk");
    return m;
}

// A soldier's parts under root, as the soldier template lays them out.
void body(GameObject* root) {
    auto part = [](GameObject* parent, const char* name, glm::vec3 at) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(parent->transform());
        g->transform()->setLocalPosition(at);
        return g;
    };
    GameObject* hips = part(root, "hips", {0.f, 1.02f, 0.f});
    GameObject* torso = part(hips, "torso", {0.f, 0.08f, 0.f});
    part(torso, "head", {0.f, 0.64f, 0.f});
    part(torso, "arm_l", {-0.3f, 0.56f, 0.f});
    GameObject* armR = part(torso, "arm_r", {0.3f, 0.56f, 0.f});
    part(hips, "leg_l", {-0.11f, -0.06f, 0.f});
    part(hips, "leg_r", {0.11f, -0.06f, 0.f});
    part(part(armR, "gun", {0.f, -0.62f, 0.06f}), "muzzle", {0.f, 0.02f, 0.8f});
}

// Fires for a second out of every four, each soldier at its own moment.
class Orders : public Behaviour {
  public:
    Animator* anim = nullptr;
    float phase = 0.f;
    void Update() override {
        const float t = std::fmod(Time::time() + phase, 4.f);
        anim->SetBool("canWalk", true);
        anim->SetBool("canFire", t < 1.f);
    }
};

}  // namespace

static void BM_AnimatorFrameSoldiers(benchmark::State& s) {
    World w;
    Random::seed(3);
    const auto m = machine();
    for (int i = 0; i < s.range(0); ++i) {
        GameObject* root = GameObject::Create("soldier");
        root->transform()->setPosition(
            {Random::Range(-50.f, 50.f), 0.f, Random::Range(0.f, 100.f)});
        body(root);
        auto* a = root->AddComponent<Animator>();
        a->setController(m);
        a->cycleOffset = Random::Range(0.f, 1.f);
        auto* o = root->AddComponent<Orders>();
        o->anim = a;
        o->phase = Random::Range(0.f, 4.f);
    }
    for (int i = 0; i < 30; ++i) w.frame(1.f / 60.f);
    for (auto _ : s) w.frame(1.f / 60.f);
    s.SetLabel(std::to_string(s.range(0)) + " soldiers posed a frame");
}
BENCHMARK(BM_AnimatorFrameSoldiers)->Arg(1000)->Unit(benchmark::kMillisecond);
