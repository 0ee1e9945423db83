// The engine semantics the game leans on: call-back order, activation, invocation,
// sequences, weak references, templates, scenes and time scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/World.h"

using namespace eng;

namespace {

// Shared by the probes below and global, so it outlives a single test. Tests compare the whole
// vector, which means each one has to clear it right before the stretch it wants to check.
std::vector<std::string> g_log;

// Each call-back logs the id it has at that moment. Awake and OnEnable run inside AddComponent on
// an active object, so an id assigned to the returned pointer is too late for them and they log
// the default "p".
class Probe : public Behaviour {
  public:
    std::string id = "p";
    void Awake() override { g_log.push_back(id + ".Awake"); }
    void OnEnable() override { g_log.push_back(id + ".OnEnable"); }
    void Start() override { g_log.push_back(id + ".Start"); }
    void FixedUpdate() override { g_log.push_back(id + ".FixedUpdate"); }
    void Update() override { g_log.push_back(id + ".Update"); }
    void LateUpdate() override { g_log.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(id + ".OnDestroy"); }
};

class Counter : public Behaviour {
    // The table maps names to methods for Invoke, InvokeRepeating, SendMessage and
    // BroadcastMessage. A method left out of it cannot be reached by name, and Invoke then
    // schedules nothing.
    ENG_METHODS(Counter, Behaviour) {
        t.add("Tick", &Counter::Tick);
        t.add("Add", &Counter::Add);
        t.add("Name", &Counter::Name);
    }
    int ticks = 0;
    int added = 0;
    std::string lastName;
    void Tick() { ++ticks; }
    // Takes an int on purpose: the message test sends 3.7f and expects 3 to be added.
    void Add(int n) { added += n; }
    void Name(std::string s) { lastName = s; }
};

// Records the steps of a sequence with the scaled time at each.
class Stepper : public Behaviour {
  public:
    std::vector<std::string> steps;
    // At 60 frames a second "a" is logged by StartSequence itself, "b" after 30 frames, "c" two
    // frames later, and "d" and "e" together one frame after that, 33 frames in all.
    Sequence Run() {
        steps.push_back("a");
        co_await Wait::seconds(0.5f);
        steps.push_back("b");
        co_await Wait::frames(2);
        steps.push_back("c");
        // The outer sequence stays suspended until Inner has finished and then goes on in the same
        // frame, so no frame passes between "d" and "e".
        co_await Inner();
        steps.push_back("e");
    }
    Sequence Inner() {
        co_await Wait::frames(1);
        steps.push_back("d");
    }
};

// Overrides no call-back, so its call-back mask must be zero. It also serves as a type that has no
// entries in any registry.
class Idle : public Behaviour {};

// Every call-back of a frame, and an invocation and a sequence, in one log.
class FrameProbe : public Behaviour {
    ENG_METHODS(FrameProbe, Behaviour) { t.add("Invoked", &FrameProbe::Invoked); }
    void Start() override {
        g_log.push_back("Start");
        Invoke("Invoked", 0.01f);  // due in the next frame
        // Steps runs up to its first wait inside this call and logs nothing yet; its only entry
        // comes one frame later.
        StartSequence(Steps());
    }
    void FixedUpdate() override { g_log.push_back("FixedUpdate"); }
    void Update() override { g_log.push_back("Update"); }
    void LateUpdate() override { g_log.push_back("LateUpdate"); }
    void OnGUI() override {
        g_log.push_back("OnGUI");
        // Asks for destruction as late as the GUI pass, which shows that the removal at the end of
        // the frame still follows in the same frame, after the modules have rendered.
        if (dieInGui) Destroy(gameObject());
    }
    void OnDisable() override { g_log.push_back("OnDisable"); }
    void OnDestroy() override { g_log.push_back("OnDestroy"); }
    void Invoked() { g_log.push_back("invocation"); }
    Sequence Steps() {
        co_await Wait::frames(1);
        g_log.push_back("sequence");
    }

  public:
    bool dieInGui = false;
};

// Logs the hooks a module gets.
class HookLog : public EngineModule {
  public:
    void beginFrame() override { g_log.push_back("module.beginFrame"); }
    void fixedStep(float) override { g_log.push_back("module.fixedStep"); }
    void lateFrame() override { g_log.push_back("module.lateFrame"); }
    void render() override { g_log.push_back("module.render"); }
    void endFrame() override { g_log.push_back("module.endFrame"); }
};

// A class listed in a world registry, and one that shares its base's registry.
class Listed : public Behaviour {
  public:
    // The key names the registry that instances are listed under. ListedKind inherits this
    // function and so shares the key of Listed, which means a search for ListedKind has to pick
    // its own instances out of the shared list.
    static const void* trackedRegistry() { return registryKeyFor<Listed>(); }
};
class ListedKind : public Listed {};

// Every test gets a new fixture and with it a new World. GameObject::Create names no world and
// works on the current one, which is this member.
struct WorldTest : ::testing::Test {
    World world;
    void SetUp() override { g_log.clear(); }
    // With the default step 30 frames make half a second and 60 make one second; the frame counts
    // in the tests rest on that.
    void frames(int n, float dt = 1.f / 60.f) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
};

}  // namespace

// AddComponent on an active object runs Awake and OnEnable before it returns, while Start waits
// for the next frame and comes ahead of that frame's fixed step.
TEST_F(WorldTest, CallbackOrderWithinAFrame) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Probe>();
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    g_log.clear();
    world.frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(g_log,
              (std::vector<std::string>{"p.Start", "p.FixedUpdate", "p.Update", "p.LateUpdate"}));
    g_log.clear();
    Destroy(go);
    EXPECT_TRUE(g_log.empty()) << "destruction waits for the end of the frame";
    // A frame of zero length runs no fixed step, but it still carries out pending destruction. The
    // log therefore holds just the two farewell call-backs.
    world.frame(0.f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}))
        << "a destroyed object gets no more updates in its last frame";
}

TEST_F(WorldTest, OneFrameRunsCallbacksAndModuleHooksInOrder) {
    world.addModule(std::make_unique<HookLog>());
    auto* p = GameObject::Create("A")->AddComponent<FrameProbe>();
    // Zero length keeps the clock still: Start runs, but its 0.01 s invocation is not yet due and
    // the one-frame wait is not yet over. Both are left for the measured frame.
    world.frame(0.f);  // Start, its invocation and sequence begin
    g_log.clear();
    p->dieInGui = true;
    // 0.04 s holds two steps of 0.02 s. Each step runs the behaviours' FixedUpdate and then the
    // modules' fixedStep before the next step begins, so the two alternate in the log instead of
    // forming two blocks.
    world.frame(0.04f);  // two fixed steps
    EXPECT_EQ(g_log, (std::vector<std::string>{
                         "module.beginFrame", "FixedUpdate", "module.fixedStep", "FixedUpdate",
                         "module.fixedStep", "Update", "invocation", "sequence", "LateUpdate",
                         "module.lateFrame", "OnGUI", "module.render", "OnDisable", "OnDestroy",
                         "module.endFrame"}));
}

TEST_F(WorldTest, FixedStepsFollowScaledTimeAndStopAtTimeScaleZero) {
    GameObject::Create("A")->AddComponent<Probe>();
    auto fixedCount = [] {
        return std::count(g_log.begin(), g_log.end(), std::string("p.FixedUpdate"));
    };
    g_log.clear();
    frames(60);  // one second at 60 fps: 50 steps of 0.02 s
    EXPECT_EQ(fixedCount(), 50);
    // From here the scaled clock stands still while the real one runs on. After 120 frames in all,
    // time() is still about 1 s and realtimeSinceStartup() about 2 s.
    world.time().timeScale = 0.f;
    g_log.clear();
    frames(60);
    EXPECT_EQ(fixedCount(), 0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.f);
    EXPECT_GT(Time::unscaledDeltaTime(), 0.f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.f, 1e-3);
    EXPECT_NEAR(Time::time(), 1.f, 1e-3);
}

TEST_F(WorldTest, ActivationRunsEnableAndDisableThroughTheHierarchy) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    // The child stays active itself but not in the hierarchy, because its parent is off. The Probe
    // added next must hold back its Awake until the parent is switched on.
    parent->SetActive(false);
    auto* p = child->AddComponent<Probe>();
    EXPECT_TRUE(g_log.empty()) << "no Awake on an inactive object";
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    g_log.clear();
    // Awake runs once in a component's life. Switching the component off and on, or deactivating
    // the parent, brings only OnDisable and OnEnable.
    p->setEnabled(false);
    p->setEnabled(true);
    parent->SetActive(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"p.OnDisable", "p.OnEnable", "p.OnDisable"}));
    g_log.clear();
    frames(3);
    EXPECT_TRUE(g_log.empty()) << "inactive objects get no Update";
    EXPECT_EQ(GameObject::Find("child"), nullptr);
}

TEST_F(WorldTest, BatchLetsObjectsSeeEachOtherInAwake) {
    struct Finder : Behaviour {
        bool found = false;
        void Awake() override { found = GameObject::Find("late") != nullptr; }
    };
    Finder* f = nullptr;
    // Awake is held back until the batch function has returned. Without the batch it would run
    // inside AddComponent, before "late" exists, and found would stay false.
    world.batch([&] {
        f = GameObject::Create("early")->AddComponent<Finder>();
        GameObject::Create("late");
    });
    EXPECT_TRUE(f->found);
}

TEST_F(WorldTest, InvokeOnceRepeatingAndCancel) {
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    c->Invoke("Tick", 0.5f);
    // Due at 0.1 s and 0.35 s within the first half second and next at 0.6 s, so it is still
    // pending when the single Tick has been spent.
    c->InvokeRepeating("Add", 0.1f, 0.25f);
    EXPECT_TRUE(c->IsInvoking("Tick"));
    frames(30);  // 0.5 s
    EXPECT_EQ(c->ticks, 1);
    EXPECT_FALSE(c->IsInvoking("Tick"));
    EXPECT_TRUE(c->IsInvoking("Add"));
    c->CancelInvoke("Add");
    // Without a name the question covers every invocation of the component. Tick dropped out when
    // it fired and Add was cancelled, so nothing is left.
    EXPECT_FALSE(c->IsInvoking());
    frames(60);
    EXPECT_EQ(c->ticks, 1);
    // Unknown names are refused, not scheduled.
    c->Invoke("NoSuchMethod", 0.f);
    EXPECT_FALSE(c->IsInvoking());
}

TEST_F(WorldTest, RepeatingInvokeCountAndTimeScaleZero) {
    auto* c = GameObject::Create("c")->AddComponent<Counter>();
    c->InvokeRepeating("Tick", 0.f, 0.5f);
    frames(120);  // two seconds: t = 0, 0.5, 1.0, 1.5, 2.0
    EXPECT_EQ(c->ticks, 5);
    world.time().timeScale = 0.f;
    frames(120);
    EXPECT_EQ(c->ticks, 5);
    world.time().timeScale = 1.f;
    // The next call would be due at 2.5 s. The 60 frames that follow reach 3 s, so without this
    // cancel two more ticks would be counted.
    c->CancelInvoke();
    frames(60);
    EXPECT_EQ(c->ticks, 5);
}

TEST_F(WorldTest, MessagesReachReceiversAndConvertArguments) {
    GameObject* root = GameObject::Create("root");
    GameObject* kid = GameObject::Create("kid");
    kid->transform()->SetParent(root->transform());
    auto* a = root->AddComponent<Counter>();
    auto* b = kid->AddComponent<Counter>();
    // SendMessage stays on the object itself, so the child's count remains 0. BroadcastMessage
    // below also goes down to the children.
    EXPECT_TRUE(root->SendMessage("Add", 2));
    EXPECT_EQ(a->added, 2);
    EXPECT_EQ(b->added, 0);
    // The fraction is cut off: 3.7 arrives as 3, which gives 2 + 3 = 5 on the root and 3 on the
    // child.
    root->BroadcastMessage("Add", 3.7f);  // a float argument reaches an int method
    EXPECT_EQ(a->added, 5);
    EXPECT_EQ(b->added, 3);
    root->BroadcastMessage("Name", std::string("hi"));
    EXPECT_EQ(b->lastName, "hi");
    // The result tells whether a component took the message; here the name is in no method table.
    EXPECT_FALSE(root->SendMessage("Nobody"));
    kid->SetActive(false);
    root->BroadcastMessage("Tick");
    EXPECT_EQ(b->ticks, 0) << "inactive objects receive no message";
}

TEST_F(WorldTest, SequencesWaitAndNest) {
    auto* s = GameObject::Create("s")->AddComponent<Stepper>();
    s->StartSequence(s->Run());
    EXPECT_EQ(s->steps, (std::vector<std::string>{"a"})) << "runs to its first wait at once";
    frames(29);
    EXPECT_EQ(s->steps.size(), 1u);
    frames(1);  // 0.5 s reached
    EXPECT_EQ(s->steps.size(), 2u);
    // One of the two frames that Wait::frames(2) asks for has passed, so "c" must not be there
    // yet. The wait counts from the frame in which it began.
    frames(1);
    EXPECT_EQ(s->steps.size(), 2u);
    frames(1);  // two frames later
    EXPECT_EQ(s->steps.size(), 3u);
    frames(1);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(world.scheduler().runningSequences(), 0u);
}

// Mode 0 deactivates the object, mode 1 destroys it and mode 2 stops the sequences by hand. In
// each case the scheduler must end with no running sequence, and only the first step, taken inside
// StartSequence, has been logged.
TEST_F(WorldTest, SequencesStopWithTheirOwner) {
    for (int mode = 0; mode < 3; ++mode) {
        GameObject* go = GameObject::Create("s");
        auto* s = go->AddComponent<Stepper>();
        s->StartSequence(s->Run());
        if (mode == 0) go->SetActive(false);
        if (mode == 1) Destroy(go);
        if (mode == 2) s->StopAllSequences();
        frames(60);
        // In mode 1 the component is gone by now, so s must not be read.
        if (mode != 1) {
            EXPECT_EQ(s->steps.size(), 1u) << "mode " << mode;
        }
        EXPECT_EQ(world.scheduler().runningSequences(), 0u) << "mode " << mode;
        if (mode == 0) {
            go->SetActive(true);
            frames(60);
            EXPECT_EQ(s->steps.size(), 1u) << "a stopped sequence does not come back";
        }
    }
    // Disabling the component alone does not stop its sequences.
    auto* s = GameObject::Create("s")->AddComponent<Stepper>();
    s->StartSequence(s->Run());
    // Unlike deactivating the object, this leaves the sequence running. It needs 33 frames for all
    // five steps, and 60 are given.
    s->setEnabled(false);
    frames(60);
    EXPECT_EQ(s->steps.size(), 5u);
}

namespace {
// Marks an object and a lone behaviour of another for destruction in its first Update.
class Reaper : public Behaviour {
  public:
    // Held weakly because Update runs again in the later frames, when both targets are gone. The
    // references then read as null, so Destroy is called with null and has to accept it.
    Ref<GameObject> victim;
    Ref<Behaviour> part;
    void Update() override {
        g_log.push_back("reap");
        Destroy(victim.get());
        Destroy(part.get());
    }
};
}  // namespace

TEST_F(WorldTest, WhatIsMarkedForDestructionGetsNoMoreCallsFromThen) {
    // The reaper is created first so that its Update comes before those of the others. All Starts
    // run ahead of the first Update, so the victims still log theirs but never reach an Update.
    auto* reaper = GameObject::Create("R")->AddComponent<Reaper>();
    GameObject* v = GameObject::Create("V");
    v->AddComponent<Probe>()->id = "v";
    GameObject* w = GameObject::Create("W");
    auto* gone = w->AddComponent<Probe>();
    gone->id = "gone";
    w->AddComponent<Probe>()->id = "kept";
    GameObject* later = GameObject::Create("L");
    later->AddComponent<Probe>()->id = "later";
    // Counted from time 0, and the zero-length frame below adds nothing to it. Frames of 1/60 s
    // then end at about 0.017, 0.033 and 0.05 s, so the third is the first to pass 0.04 s.
    Destroy(later, 0.04f);
    reaper->victim = Ref<GameObject>(v);
    reaper->part = Ref<Behaviour>(gone);
    g_log.clear();
    world.frame(0.f);
    // The whole object V falls silent, but on W only the marked component does and its sibling
    // "kept" goes on. The farewell calls come after every LateUpdate, in the order in which the
    // two were marked.
    EXPECT_EQ(g_log, (std::vector<std::string>{"v.Start", "gone.Start", "kept.Start", "later.Start",
                                               "reap", "kept.Update", "later.Update",
                                               "kept.LateUpdate", "later.LateUpdate", "v.OnDisable",
                                               "v.OnDestroy", "gone.OnDisable", "gone.OnDestroy"}));
    g_log.clear();
    frames(4);  // the delayed one falls due at the end of the third of them
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "later.Update"), 3);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "kept.Update"), 4);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "v.Update"), 0);
}

TEST_F(WorldTest, WeakReferencesReadAsMissingAfterDestruction) {
    GameObject* go = GameObject::Create("x");
    GameObject* kid = GameObject::Create("kid");
    kid->transform()->SetParent(go->transform());
    Ref<GameObject> r(go);
    Ref<Counter> rc(go->AddComponent<Counter>());
    Ref<GameObject> rk(kid);
    // Due long after the object is gone. The invocation must disappear with its owner, which the
    // count of pending invocations checks below.
    rc->Invoke("Tick", 5.f);
    Destroy(go, 1.f);
    frames(30);
    EXPECT_TRUE(r);
    // 61 frames in all, just past the one-second delay; after the first 30 the object was still
    // alive.
    frames(31);
    EXPECT_FALSE(r);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(rk) << "children go with their parent";
    EXPECT_EQ(r.get(), nullptr);
    EXPECT_EQ(world.scheduler().pendingInvocations(), 0u);
    // Destroying a single component leaves the object.
    GameObject* y = GameObject::Create("y");
    Ref<Counter> c2(y->AddComponent<Counter>());
    Destroy(c2.get());
    frames(1);
    EXPECT_FALSE(c2);
    EXPECT_EQ(y->GetComponent<Counter>(), nullptr);
}

TEST_F(WorldTest, TemplatesMakeClonesWithTheSuffix) {
    // The builder runs on the new object for each copy that is made. Children created inside it
    // become part of the copy once they are parented to it.
    World::current().registerTemplate("bullet_normal", [](GameObject& g) {
        g.tag = "Bullet";
        g.AddComponent<Counter>();
        GameObject* tip = GameObject::Create("tip");
        // Passing false keeps the local pose instead of the world pose, so the tip follows
        // wherever the copy is placed.
        tip->transform()->SetParent(g.transform(), false);
        tip->transform()->setLocalPosition({0, 0, 1});
    });
    GameObject* b = Instantiate("bullet_normal", {1, 2, 3}, Transform::eulerToQuat({0, 90, 0}));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->name, "bullet_normal(Clone)");
    EXPECT_EQ(b->tag, "Bullet");
    EXPECT_NE(b->GetComponent<Counter>(), nullptr);
    Transform* tip = b->transform()->Find("tip");
    ASSERT_NE(tip, nullptr);
    // The tip sits one unit ahead of (1, 2, 3), and ahead is +X here, which puts it at (2, 2, 3).
    glm::vec3 p = tip->position();  // forward of a 90 degree yaw is +X
    EXPECT_NEAR(p.x, 2.f, 1e-5);
    EXPECT_NEAR(p.z, 3.f, 1e-5);
    EXPECT_EQ(Instantiate("missing_template"), nullptr);
}

// A pooled template: a destroyed copy waits inactive and is handed out again, placed anew and
// told so; a release asked for by its earlier use does not cut the next use short; a scene
// load or an immediate destroy really removes copies.
TEST_F(WorldTest, PooledTemplatesHandOutPlayedCopiesAgain) {
    struct Reused : Behaviour {
        int reuses = 0;
        void OnReuse() override { ++reuses; }
    };
    world.registerTemplate("spark", [](GameObject& g) { g.AddComponent<Reused>(); });
    world.templates().setPooled("spark");
    world.registerScene("Field", 60, [] {});
    world.loadSceneNow("Field");

    GameObject* a = Instantiate("spark", {1, 0, 0});
    Destroy(a, 0.5f);
    // The first copy is still playing out its delay, so the pool has nothing idle and builds a
    // second one.
    GameObject* b = Instantiate("spark");
    EXPECT_NE(a, b) << "a copy still in use is not handed out";
    frames(40);  // a's delay has run out
    EXPECT_FALSE(a->activeSelf());
    // A pooled copy that has been released is idle, not dying: it is inactive but carries no
    // destroy mark, so it can be handed out again.
    EXPECT_FALSE(a->destroyPending());
    EXPECT_TRUE(b->activeSelf());

    Destroy(b);  // now: back at the end of the frame, not before
    EXPECT_TRUE(b->activeSelf());
    Destroy(a, 1.f);  // an idle copy: its release is void once it is handed out again
    frames(1);
    GameObject* c = Instantiate("spark", {4, 5, 6});
    EXPECT_TRUE(c == a || c == b);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(c->transform()->position(), glm::vec3(4, 5, 6));
    // OnReuse belongs to the second and later uses. The first hand-out of this copy, when it was
    // built, did not count.
    EXPECT_EQ(c->GetComponent<Reused>()->reuses, 1);
    GameObject* d = Instantiate("spark");
    EXPECT_TRUE(d == a || d == b);
    EXPECT_NE(c, d);
    frames(80);  // the voided one-second release of a has run out
    EXPECT_TRUE(c->activeSelf()) << "an earlier use's release leaves a later use alone";
    Destroy(c, 0.2f);
    frames(5);
    // Both earlier copies are in use, c for the rest of its 0.2 s and d without limit, so this is
    // the third copy built. After 20 more frames c is the single idle one.
    GameObject* e = Instantiate("spark");
    EXPECT_TRUE(e != c && e != d) << "c is still playing out its delay";
    frames(20);
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(world.poolStats("spark").idle, 1);

    World::PoolStats st = world.poolStats("spark");
    EXPECT_EQ(st.built, 3);
    EXPECT_EQ(st.reused, 2);
    Ref<GameObject> kept(d);
    // Bypasses the pool: the object is really destroyed, so the weak reference reads as missing at
    // once instead of pointing to an idle copy.
    world.destroyImmediate(d);
    EXPECT_FALSE(kept);
    world.loadSceneNow("Field");
    EXPECT_EQ(world.poolStats("spark").idle, 0);
    EXPECT_NE(Instantiate("spark"), nullptr);
    // The load has emptied the pool, so one more copy had to be built. The built count runs on
    // across scene loads and goes from 3 to 4.
    EXPECT_EQ(world.poolStats("spark").built, 4);
}

TEST_F(WorldTest, SceneLoadsKeepSurvivorsAndReplaceTheRest) {
    int built = 0;
    World::current().registerScene("TestA", 50, [&] {
        ++built;
        GameObject::Create("sceneObj")->AddComponent<Probe>()->id = "s";
    });
    World::current().registerScene("TestB", 51, [&] { GameObject::Create("other"); });
    world.loadSceneNow("TestA");
    GameObject* keep = GameObject::Create("keeper");
    GameObject* keepKid = GameObject::Create("keeperKid");
    keepKid->transform()->SetParent(keep->transform());
    // Marking the root is enough: its child survives the load as well, although it was never
    // marked itself.
    DontDestroyOnLoad(keep);
    Ref<GameObject> sceneObj(GameObject::Find("sceneObj"));
    // Returns true when the scene is known and the load is queued. An unknown name or index gives
    // false, as checked at the end.
    EXPECT_TRUE(world.loadScene("TestB"));
    EXPECT_TRUE(sceneObj) << "a load waits for the end of the frame";
    g_log.clear();
    frames(1);
    EXPECT_FALSE(sceneObj);
    EXPECT_EQ(world.activeSceneName(), "TestB");
    EXPECT_EQ(world.activeSceneIndex(), 51);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_NE(GameObject::Find("keeperKid"), nullptr);
    EXPECT_NE(GameObject::Find("other"), nullptr);
    EXPECT_FALSE(world.loadScene("NoSuchScene"));
    EXPECT_FALSE(world.loadScene(999));
}

TEST_F(WorldTest, BackgroundLoadHoldsAtNinetyPercent) {
    World::current().registerScene("TestC", 52, [] { GameObject::Create("c"); });
    auto op = world.loadSceneAsync("TestC");
    ASSERT_TRUE(op);
    // Must be cleared before the load gets as far as activating the scene. The operation then
    // stays at 0.9 and the old scene remains active until the flag is set again.
    op->allowSceneActivation = false;
    std::vector<float> seen;
    for (int i = 0; i < 5; ++i) {
        frames(1);
        seen.push_back(op->progress);
    }
    // Vectors of floats compare exactly, so the reported progress has to equal these very
    // constants; there is no tolerance.
    EXPECT_EQ(seen, (std::vector<float>{0.3f, 0.6f, 0.9f, 0.9f, 0.9f}));
    EXPECT_NE(world.activeSceneName(), "TestC");
    op->allowSceneActivation = true;
    frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(world.activeSceneName(), "TestC");
}

TEST_F(WorldTest, IdleBehavioursAreNotVisited) {
    for (int i = 0; i < 100; ++i) GameObject::Create("idle")->AddComponent<Idle>();
    EXPECT_EQ(Idle().callbackBits(), 0u);
    EXPECT_EQ(callbackBitsOf<Idle>(), 0u);
    // Probe also overrides Awake, Start, OnEnable and others, but the mask holds only the
    // call-backs that are repeated while it runs.
    EXPECT_EQ(callbackBitsOf<Probe>(), kCbFixedUpdate | kCbUpdate | kCbLateUpdate);
}

TEST(TransformTest, EulerRoundTripsAndHierarchy) {
    World world;
    struct Case {
        glm::vec3 e;
    };
    for (Case c : {Case{{10, 20, 30}}, Case{{0, 270, 0}}, Case{{350, 45, 5}}, Case{{0, 0, 90}}}) {
        glm::vec3 back = Transform::quatToEuler(Transform::eulerToQuat(c.e));
        glm::quat a = Transform::eulerToQuat(c.e), b = Transform::eulerToQuat(back);
        // Different angle triples can describe one rotation, so the quaternions are compared and
        // not the angles. A quaternion and its negative are the same rotation too, hence the
        // absolute value.
        EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.f, 1e-5) << c.e.x << "," << c.e.y << "," << c.e.z;
        for (int k = 0; k < 3; ++k) EXPECT_GE(back[k], 0.f);
    }
    GameObject* p = GameObject::Create("p");
    GameObject* c = GameObject::Create("c");
    p->transform()->setPosition({10, 0, 0});
    p->transform()->setEulerAngles({0, 90, 0});
    c->transform()->SetParent(p->transform(), false);
    c->transform()->setLocalPosition({0, 0, 2});
    // The parent's yaw of 90 degrees turns the local +Z offset of 2 into +X, so the child stands
    // at (12, 0, 0).
    glm::vec3 w = c->transform()->position();
    EXPECT_NEAR(w.x, 12.f, 1e-5);
    EXPECT_NEAR(w.z, 0.f, 1e-5);
    // With true the world pose is kept: the locals are rewritten so that the child stays at x = 12
    // with a yaw of 90 degrees.
    c->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(c->transform()->position().x, 12.f, 1e-5);
    EXPECT_NEAR(c->transform()->eulerAngles().y, 90.f, 1e-3);
    c->transform()->LookAt(glm::vec3(12, 0, 10));
    EXPECT_NEAR(c->transform()->eulerAngles().y, 0.f, 1e-3);
    EXPECT_NEAR(c->transform()->forward().z, 1.f, 1e-5);
}

// World poses are cached per transform and re-derived lazily: after any mix of moves and reads
// anywhere in a hierarchy, every read must match the pose computed afresh from the locals.
TEST(TransformTest, CachedWorldPosesFollowEveryMoveUpTheHierarchy) {
    World world;
    // root -> a -> c, root -> b; d stands alone and is re-parented back and forth.
    std::vector<Transform*> t;
    for (const char* n : {"root", "a", "b", "c", "d"})
        t.push_back(GameObject::Create(n)->transform());
    t[1]->SetParent(t[0], false);
    t[2]->SetParent(t[0], false);
    t[3]->SetParent(t[1], false);
    // Walks from the transform up to the root and multiplies each ancestor's matrix on the left.
    // It reads nothing but local values, so it cannot pick up a stale cached pose.
    auto refMatrix = [](const Transform* x) {
        glm::mat4 m(1.f);
        for (; x; x = x->parent())
            m = glm::translate(glm::mat4(1.f), x->localPosition()) *
                glm::mat4_cast(x->localRotation()) * glm::scale(glm::mat4(1.f), x->localScale()) *
                m;
        return m;
    };
    // Multiplies the rotations alone. Uneven scales combined with rotations can shear the matrix,
    // so a rotation could not be read back from it reliably.
    auto refRotation = [](const Transform* x) {
        glm::quat q = x->localRotation();
        for (const Transform* p = x->parent(); p; p = p->parent()) q = p->localRotation() * q;
        return glm::normalize(q);
    };
    // A small generator with a fixed start value, so a failing step comes up again on the next run
    // and its number in the message is enough to find it.
    uint32_t state = 12345;
    auto next = [&state](uint32_t n) {
        state = state * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so the lowest eight are
        // dropped before the remainder is taken. The multiplication above wraps around, which is
        // well defined for unsigned numbers.
        return (state >> 8) % n;
    };
    // Steps of 0.01 from -10 to 10. Times 18 this covers angles from -180 to 180 degrees.
    auto f = [&next] { return float(next(2001)) / 100.f - 10.f; };
    for (int step = 0; step < 3000; ++step) {
        Transform* x = t[next(5)];
        switch (next(9)) {
            case 0:
                x->setLocalPosition({f(), f(), f()});
                break;
            case 1:
                x->setLocalRotation(Transform::eulerToQuat({f() * 18, f() * 18, f() * 18}));
                break;
            case 2:
                // The factors stay between 0.5 and 1.5 and never reach zero, because setting a
                // world position on a child needs a parent matrix that can be inverted. They
                // differ by axis to bring in uneven scale.
                x->setLocalScale({1.f + f() / 20.f, 1.f, 1.f - f() / 20.f});
                break;
            case 3:
                x->setPosition({f(), f(), f()});
                break;
            case 4:
                x->setRotation(Transform::eulerToQuat({0, f() * 18, 0}));
                break;
            case 5:
                // Only d changes its parent, and nothing ever hangs below it, so no cycle can
                // arise. Whatever locals SetParent chooses, the reference is computed from them,
                // so this checks the cache and not the conversion.
                t[4]->SetParent(next(2) ? t[3] : nullptr, next(2) == 0);
                break;
            case 6: {
                glm::mat4 want = refMatrix(x), got = x->localToWorldMatrix();
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 4; ++j) ASSERT_NEAR(got[i][j], want[i][j], 1e-3) << step;
                break;
            }
            case 7: {
                glm::quat want = refRotation(x);
                ASSERT_NEAR(std::abs(glm::dot(x->rotation(), want)), 1.f, 1e-4) << step;
                break;
            }
            // Takes the remaining value, 8. The last column of the reference matrix is the world
            // position.
            default: {
                glm::vec3 want = glm::vec3(refMatrix(x)[3]);
                ASSERT_NEAR(glm::length(x->position() - want), 0.f, 1e-3) << step;
                break;
            }
        }
    }
}

// The change count tells a reader that a parent moved, also when only rotations are read.
TEST(TransformTest, ChangeCountRisesWhenAParentMovesAfterARead) {
    World world;
    Transform* p = GameObject::Create("p")->transform();
    Transform* c = GameObject::Create("c")->transform();
    c->SetParent(p, false);
    c->setLocalPosition({0, 0, 1});
    (void)c->rotation();  // the rotation alone is read
    // Taken after the read, when the child's rotation is up to date. A later move of the parent
    // has to show in the count even though the child's matrix was never asked for.
    uint32_t seen = c->changeCount();
    p->setLocalRotation(Transform::eulerToQuat({0, 90, 0}));
    EXPECT_NE(c->changeCount(), seen);
    EXPECT_NEAR(c->forward().x, 1.f, 1e-5);
    (void)c->position();  // now the matrix alone
    seen = c->changeCount();
    p->setLocalPosition({5, 0, 0});
    // Only a difference is checked. A reader should compare the count with the one it saved and
    // not expect it to rise by exactly one.
    EXPECT_NE(c->changeCount(), seen);
    // The parent is at x = 5 and turned by 90 degrees, so the child's local +Z offset of 1 adds to
    // x.
    EXPECT_NEAR(c->position().x, 6.f, 1e-5);
    EXPECT_NEAR(c->forward().x, 1.f, 1e-5);
}

TEST_F(WorldTest, TagLookupsFollowCreationOrderThroughChanges) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(c->transform(), false);
    auto names = [](const std::vector<GameObject*>& v) {
        std::string out;
        for (GameObject* g : v) out += g->name + " ";
        return out;
    };
    c->tag = "Enemy";
    b->tag = "Enemy";
    a->tag = "Enemy";  // tagged last, created first: still found first
    child->tag = "Enemy";
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), a);
    EXPECT_EQ(names(GameObject::FindGameObjectsWithTag("Enemy")), "a b c child ");
    EXPECT_TRUE(a->CompareTag("Enemy"));
    EXPECT_TRUE(a->tag == b->tag);

    a->SetActive(false);  // inactive objects are not found
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), b);
    b->tag = "Untagged";  // a dead enemy drops its tag
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), c);
    // At this point b is the only object without a tag of its own: a, c and child all still carry
    // "Enemy", whether active or not.
    EXPECT_EQ(GameObject::FindWithTag("Untagged"), b);
    // The destroy mark hides c alone at first. Its child is found until the end of the frame, when
    // it goes away with c.
    Destroy(c);  // waiting for the end of the frame: no longer found, its child still is
    EXPECT_EQ(names(GameObject::FindGameObjectsWithTag("Enemy")), "child ");
    frames(1);
    // One object with the tag still exists, but a is inactive. It is found again as soon as it is
    // switched on, without being tagged anew.
    EXPECT_EQ(GameObject::FindWithTag("Enemy"), nullptr);
    a->SetActive(true);
    EXPECT_EQ(names(GameObject::FindGameObjectsWithTag("Enemy")), "a ");
    world.destroyImmediate(a);
    EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Enemy").empty());
    EXPECT_EQ(GameObject::FindWithTag("NoSuchTag"), nullptr);
}

// Makes an object as it goes away.
class LeavesHeir : public Behaviour {
    // Adds to the object list while the world is removing objects. The newcomer must neither be
    // lost nor disturb the order, and it goes to the end.
    void OnDestroy() override { GameObject::Create("heir"); }
};

// The object list keeps creation order through removals of old and new objects, whole trees,
// removals at once and objects made while others go away.
TEST_F(WorldTest, TheObjectListKeepsCreationOrderThroughRemovals) {
    auto names = [&] {
        std::string out;
        for (auto& o : world.objects()) out += o->name + " ";
        return out;
    };
    std::vector<GameObject*> made;
    for (const char* n : {"a", "b", "c", "d", "e", "f"}) made.push_back(GameObject::Create(n));
    GameObject* kid = GameObject::Create("kid");
    kid->transform()->SetParent(made[3]->transform(), false);
    made[1]->AddComponent<LeavesHeir>();
    Destroy(made[4]);
    Destroy(made[1]);
    frames(1);
    // Destroying e and b leaves the rest in place, and heir, made during that removal, follows
    // kid.
    EXPECT_EQ(names(), "a c d f kid heir ");
    Destroy(made[3]);  // takes its child along
    GameObject::Create("g");
    frames(1);
    EXPECT_EQ(names(), "a c f heir g ");
    // Takes effect at once, so the list is checked without running a frame in between.
    world.destroyImmediate(made[0]);
    EXPECT_EQ(names(), "c f heir g ");
    Destroy(made[5]);
    frames(1);
    EXPECT_EQ(names(), "c heir g ");
}

TEST_F(WorldTest, RegisteredTypesAreFoundInObjectOrder) {
    GameObject* first = GameObject::Create("first");
    GameObject* second = GameObject::Create("second");
    GameObject* hidden = GameObject::Create("hidden");
    auto* s1 = second->AddComponent<Listed>();
    auto* f1 = first->AddComponent<Listed>();  // added later, on the older object
    auto* f2 = first->AddComponent<ListedKind>();
    auto* h1 = hidden->AddComponent<ListedKind>();
    hidden->SetActive(false);
    // A disabled component differs from an inactive object: f1 is still found, while h1 on the
    // hidden object shows up only when inactive ones are asked for.
    f1->setEnabled(false);  // disabled components are still found, like unlisted types

    EXPECT_EQ(world.findObjectsOfType<Listed>(), (std::vector<Listed*>{f1, f2, s1}));
    EXPECT_EQ(world.findObjectsOfType<Listed>(true), (std::vector<Listed*>{f1, f2, s1, h1}));
    EXPECT_EQ(world.findObjectsOfType<ListedKind>(), (std::vector<ListedKind*>{f2}));
    EXPECT_EQ(world.findObjectOfType<ListedKind>(), f2);
    // The registry itself holds all four, including the one on the inactive object; leaving that
    // one out is the work of the search.
    EXPECT_EQ(world.registered(Listed::trackedRegistry()).size(), 4u);

    Destroy(f2);
    // The destroy mark alone takes f2 out of the results, before the frame has removed it.
    EXPECT_EQ(world.findObjectsOfType<Listed>(), (std::vector<Listed*>{f1, s1}));
    frames(1);
    world.destroyImmediate(second);
    EXPECT_EQ(world.findObjectsOfType<Listed>(true), (std::vector<Listed*>{f1, h1}));
    // Both kinds of removal, at the end of a frame and at once, must also clear the registry
    // entry, or it would keep a pointer to a dead component.
    EXPECT_EQ(world.registered(Listed::trackedRegistry()).size(), 2u);
    EXPECT_EQ(world.registered(registryKeyFor<Idle>()).size(), 0u);
}
