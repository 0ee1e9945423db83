// Frame cost of the engine core: idle behaviours, pending invocations and running sequences.
#include <benchmark/benchmark.h>

#include "platform/scene/World.h"

using namespace eng;

namespace {
// Measures what one world frame costs under different loads, and what creating and destroying an
// object costs. Each benchmark declares its own World before making any object, since
// GameObject::Create is passed none. The frame benchmarks then run one untimed frame, so
// first-frame work stays out of the timed loop.
class IdleBehaviour : public Behaviour {};

class Ticker : public Behaviour {
    ENG_METHODS(Ticker, Behaviour) { t.add("Tick", &Ticker::Tick); }
    int ticks = 0;
    void Tick() { ++ticks; }
    Sequence Loop() {
        // Never finishes, so each started sequence stays running and just waits again after every
        // 1000 seconds of world time.
        for (;;) co_await Wait::seconds(1000.f);
    }
};

class Updater : public Behaviour {
  public:
    int n = 0;
    void Update() override { ++n; }
};
}  // namespace

static void BM_FrameWithIdleBehaviours(benchmark::State& s) {
    World w;
    for (int i = 0; i < s.range(0); ++i) GameObject::Create("idle")->AddComponent<IdleBehaviour>();
    w.frame(1.f / 60.f);
    for (auto _ : s) w.frame(1.f / 60.f);
    s.SetLabel(std::to_string(s.range(0)) + " idle behaviours");
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(10000);

static void BM_FrameWithUpdatingBehaviours(benchmark::State& s) {
    World w;
    for (int i = 0; i < s.range(0); ++i) GameObject::Create("u")->AddComponent<Updater>();
    w.frame(1.f / 60.f);
    for (auto _ : s) w.frame(1.f / 60.f);
}
BENCHMARK(BM_FrameWithUpdatingBehaviours)->Arg(10000);

static void BM_FrameWithInvocationsAndSequences(benchmark::State& s) {
    World w;
    for (int i = 0; i < 1000; ++i) {
        auto* t = GameObject::Create("t")->AddComponent<Ticker>();
        // At 1/60 s a frame, 1000 s is about 60000 frames; until then the invocation stays pending
        // and the frame carries only the cost of keeping it.
        t->Invoke("Tick", 1000.f);
        t->StartSequence(t->Loop());
    }
    w.frame(1.f / 60.f);
    for (auto _ : s) w.frame(1.f / 60.f);
    s.SetLabel(std::to_string(w.scheduler().pendingInvocations()) + " invocations, " +
               std::to_string(w.scheduler().runningSequences()) + " sequences");
}
BENCHMARK(BM_FrameWithInvocationsAndSequences);

static void BM_InstantiateAndDestroy(benchmark::State& s) {
    World w;
    w.registerTemplate("bench_box", [](GameObject& g) { g.AddComponent<Updater>(); });
    for (auto _ : s) {
        GameObject* g = w.instantiate("bench_box");
        Destroy(g);
        // Timed as well, so the figure covers instantiate, destroy and a whole frame together.
        w.frame(1.f / 60.f);
    }
}
BENCHMARK(BM_InstantiateAndDestroy);
