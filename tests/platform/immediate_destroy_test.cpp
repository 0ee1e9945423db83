// Destroying objects at once while their wake-up is still queued: inside a batch, while a
// scene is being built, and from a Start that runs before another queued Start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineWorld.h"

using namespace eng;

namespace {

std::vector<std::string> g_calls;

// Logs its wake-up and, when given a victim, destroys it at once from the chosen call-back.
class Killer : public Behaviour {
  public:
    enum class When { Awake, OnEnable, Start };
    std::string id;
    GameObject* victim = nullptr;
    When when = When::Awake;
    void Awake() override {
        g_calls.push_back(id + ".Awake");
        if (when == When::Awake) kill();
    }
    void OnEnable() override {
        g_calls.push_back(id + ".OnEnable");
        if (when == When::OnEnable) kill();
    }
    void Start() override {
        g_calls.push_back(id + ".Start");
        if (when == When::Start) kill();
    }
    void kill() {
        if (victim) World::current().destroyImmediate(victim);
        victim = nullptr;
    }
};

Killer* makeKiller(const std::string& id) {
    Killer* k = GameObject::Create(id)->AddComponent<Killer>();
    k->id = id;
    return k;
}

struct ImmediateDestroy : ::testing::Test {
    EngineWorld world;
    void SetUp() override { g_calls.clear(); }
};

}  // namespace

// The first object of a batch destroys the second (still waiting for its Awake) from each
// wake-up call-back; the victim never wakes and the survivor runs normally.
TEST_F(ImmediateDestroy, QueuedObjectDestroyedFromAnEarlierWakeUp) {
    for (Killer::When when : {Killer::When::Awake, Killer::When::OnEnable}) {
        g_calls.clear();
        world.batch([&] {
            Killer* a = makeKiller("a");
            a->when = when;
            a->victim = makeKiller("b")->gameObject();
        });
        world.frame(1.f / 60.f);
        EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start"}));
        EXPECT_EQ(GameObject::Find("b"), nullptr);
        world.destroyImmediate(GameObject::Find("a"));
    }
}

TEST_F(ImmediateDestroy, ObjectDestroyedInsideTheBatchThatMadeIt) {
    world.batch([&] {
        makeKiller("a");
        Killer* b = makeKiller("b");
        world.destroyImmediate(b->gameObject());
        Killer* c = makeKiller("c");
        world.destroyImmediate(c);  // the component alone
    });
    world.frame(1.f / 60.f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start"}));
    ASSERT_NE(GameObject::Find("c"), nullptr);
    EXPECT_EQ(GameObject::Find("c")->GetComponent<Killer>(), nullptr);
}

TEST_F(ImmediateDestroy, SceneBuildDestroysAnObjectItMade) {
    World::registerScene("ImmediateDestroyScene", 900, [] {
        Killer* a = makeKiller("a");
        a->when = Killer::When::OnEnable;
        a->victim = makeKiller("b")->gameObject();
    });
    world.loadSceneNow("ImmediateDestroyScene");
    world.frame(1.f / 60.f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start"}));
    EXPECT_EQ(GameObject::Find("b"), nullptr);
}

// Both Starts wait in the same pass; the first one destroys the second's object.
TEST_F(ImmediateDestroy, StartDestroysAnObjectWhoseStartIsStillQueued) {
    Killer* a = makeKiller("a");
    a->when = Killer::When::Start;
    a->victim = makeKiller("b")->gameObject();
    g_calls.clear();
    world.frame(1.f / 60.f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start"}));
    EXPECT_EQ(GameObject::Find("b"), nullptr);
}
