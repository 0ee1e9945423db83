// Animation: the animator state machine (parameters, transitions, exit times, cross-fades,
// events), the legacy clip player (play, cross-fade, queue, wrap modes) and the procedural
// clips of our models.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/animation/PartBinding.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

// Counts animation events arriving on the object.
class EventLog : public Behaviour {
    // Clip events name their handler by string, as in addEvent(0.3f, "Fire"), and this table ties
    // those strings to the methods. The strings here and in the tests have to match.
    ENG_METHODS(EventLog, Behaviour) {
        t.add("Fire", &EventLog::Fire);
        t.add("Mark", &EventLog::Mark);
    }

  public:
    int fired = 0;
    std::vector<std::string> marks;
    void Fire() { ++fired; }
    void Mark(std::string s) { marks.push_back(s); }
};

// A clip that slides part "arm" along +X to `to` over its length.
AnimationClipPtr slide(const std::string& name, float length, WrapMode wrap, float to) {
    // Length and target are captured by value because the clip outlives this call. The pose is an
    // offset from rest: with to = 1 and length = 0.5, t = 0.25 gives 0.5. The length must not be
    // zero.
    return std::make_shared<AnimationClip>(name, length, wrap, [=](float t, Pose& p) {
        p.translate("arm", {to * t / length, 0.f, 0.f});
    });
}

// A clip that holds part "arm" at x = v.
AnimationClipPtr hold(const std::string& name, float v, float length = 1.f) {
    // The pose ignores time, so the arm's offset alone tells which clip is showing, and during a
    // blend it reads directly as the weighted mean of the held values.
    return std::make_shared<AnimationClip>(name, length, WrapMode::Loop, [=](float, Pose& p) {
        p.translate("arm", {v, 0.f, 0.f});
    });
}

// A model: root "unit" with "body" > "arm" (rest x = 0.5) and "gun" (rest y = 1).
struct AnimTest : ::testing::Test {
    // gtest builds a new fixture object for each test, so no object or animation state carries
    // over. The pointers below only refer to objects made in SetUp.
    World world;
    GameObject* unit = nullptr;
    Transform* arm = nullptr;
    Transform* gun = nullptr;
    EventLog* events = nullptr;

    void SetUp() override {
        unit = GameObject::Create("unit");
        GameObject* body = GameObject::Create("body");
        body->transform()->SetParent(unit->transform());
        GameObject* a = GameObject::Create("arm");
        a->transform()->SetParent(body->transform());
        // Rest positions are set before a test adds an animator or a binding. They differ from
        // zero so that a pose replacing the rest position, instead of adding to it, gives wrong
        // numbers.
        a->transform()->setLocalPosition({0.5f, 0.f, 0.f});
        arm = a->transform();
        GameObject* g = GameObject::Create("gun");
        g->transform()->SetParent(body->transform());
        g->transform()->setLocalPosition({0.f, 1.f, 0.f});
        gun = g->transform();
        events = unit->AddComponent<EventLog>();
    }
    void run(float seconds, float dt = 0.05f) {
        // Adding 0.5 rounds to the nearest whole frame; plain truncation could lose one when the
        // float division lands just below it.
        int n = int(seconds / dt + 0.5f);
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
    // Takes off the arm's rest x, so tests compare with the clip's own offset.
    float armX() const { return arm->localPosition().x - 0.5f; }
};

}  // namespace

TEST_F(AnimTest, BoolsAndFloatsDriveTransitions) {
    auto c = std::make_shared<AnimatorController>();
    c->addState("idle", hold("idle", 0.f));
    c->addState("walk", hold("walk", 1.f));
    c->addState("run", hold("run", 2.f));
    c->addTransition("idle", "walk").whenTrue("canWalk").fade(0.f);
    c->addTransition("walk", "idle").whenFalse("canWalk").fade(0.f);
    // Running starts above 0.5 but ends only below 0.1. Between the two the machine stays where it
    // is, which the table's step with speed 0.3 checks: it is still in "run".
    c->addTransition("walk", "run").whenGreater("speed", 0.5f).fade(0.f);
    c->addTransition("run", "walk").whenLess("speed", 0.1f).fade(0.f);
    auto* anim = unit->AddComponent<Animator>();
    anim->setController(c);

    struct Step {
        bool canWalk;
        float speed;
        const char* state;
        float x;
    };
    // The rows build on each other: each starts in the state the row before ended in, so their
    // order matters.
    const Step steps[] = {{false, 0.f, "idle", 0.f}, {true, 0.f, "walk", 1.f},
                          {true, 0.8f, "run", 2.f},  {true, 0.3f, "run", 2.f},
                          {true, 0.f, "walk", 1.f},  {false, 0.f, "idle", 0.f}};
    for (const Step& s : steps) {
        anim->SetBool("canWalk", s.canWalk);
        anim->SetFloat("speed", s.speed);
        run(0.1f);
        EXPECT_TRUE(anim->isInState(s.state)) << s.state << " but in " << anim->currentStateName();
        EXPECT_NEAR(armX(), s.x, 1e-5) << s.state;
    }
    EXPECT_TRUE(anim->GetBool("canWalk") == false && anim->GetFloat("speed") == 0.f);
    EXPECT_FALSE(anim->GetBool("never set"));
}

// The machine runs before any of its parameters exist; one set for the first time later, for
// a transition out of a state the machine was not in then, still moves it, and so does a
// transition added to the machine after it started.
TEST_F(AnimTest, ParametersAndTransitionsThatAppearLateStillCount) {
    auto c = std::make_shared<AnimatorController>();
    c->addState("idle", hold("idle", 0.f));
    c->addState("walk", hold("walk", 1.f));
    c->addState("run", hold("run", 2.f));
    c->addTransition("idle", "walk").whenTrue("canWalk").fade(0.f);
    c->addTransition("walk", "run").whenTrue("canRun").fade(0.f);
    auto* anim = unit->AddComponent<Animator>();
    anim->setController(c);
    run(0.1f);
    ASSERT_TRUE(anim->isInState("idle"));

    // Jumps straight into "walk" without setting canWalk, so the only condition that can move the
    // machine on is canRun, a parameter first set after the machine has started.
    anim->Play("walk");
    anim->SetBool("canRun", true);
    run(0.1f);
    EXPECT_TRUE(anim->isInState("run")) << anim->currentStateName();
    EXPECT_NEAR(armX(), 2.f, 1e-5);

    c->addTransition("run", "idle").whenTrue("tired").fade(0.f);
    run(0.1f);
    EXPECT_TRUE(anim->isInState("run")) << "not tired yet";
    anim->SetBool("tired", true);
    run(0.1f);
    EXPECT_TRUE(anim->isInState("idle")) << anim->currentStateName();
    // The frame count matters here. canRun and tired are both still true, so the first of the two
    // frames goes from idle to walk and the second from walk to run; one more frame would lead on
    // to idle.
    anim->SetBool("canWalk", true);
    run(0.1f);
    EXPECT_TRUE(anim->isInState("run")) << "walks, then runs: " << anim->currentStateName();
}

TEST_F(AnimTest, ATriggerIsConsumedByTheTransitionThatUsesIt) {
    auto c = std::make_shared<AnimatorController>();
    c->addState("idle", hold("idle", 0.f));
    auto hit = hold("hit", 1.f, 0.3f);
    // hold() makes a looping clip; this one has to end after its single pass of 0.3 s.
    hit->wrapMode = WrapMode::Once;
    c->addState("hit", hit);
    c->addAnyStateTransition("hit").onTrigger("Hit").fade(0.f);
    c->addTransition("hit", "idle").exitAt(1.f).fade(0.f);
    auto* anim = unit->AddComponent<Animator>();
    anim->setController(c);
    run(0.1f);

    anim->SetTrigger("Hit");
    EXPECT_TRUE(anim->IsTriggerSet("Hit"));
    run(0.05f);
    EXPECT_TRUE(anim->isInState("hit"));
    EXPECT_FALSE(anim->IsTriggerSet("Hit")) << "used up";
    // About 0.25 s of the hit clip is left, so 0.5 s covers its end and some idle time. A trigger
    // still set would pull the machine back into "hit" through the any-state transition.
    run(0.5f);
    EXPECT_TRUE(anim->isInState("idle")) << "back after the hit clip, and not hit again";

    anim->SetTrigger("Hit");
    // Set and reset with no frame in between, so the machine never gets to act on the trigger.
    anim->ResetTrigger("Hit");
    run(0.1f);
    EXPECT_TRUE(anim->isInState("idle")) << "a reset trigger fires nothing";
}

TEST_F(AnimTest, ExitTimeWaitsForTheSourceClip) {
    auto c = std::make_shared<AnimatorController>();
    c->addState("a", hold("a", 0.f, 1.f));
    c->addState("b", hold("b", 1.f, 1.f));
    // Has no condition besides the exit time, so "a" is left by itself at half of its 1 s clip:
    // not yet at 0.4 s, but done by 0.6 s.
    c->addTransition("a", "b").exitAt(0.5f).fade(0.f);
    c->addTransition("b", "a").whenTrue("back").exitAt(0.75f).fade(0.f);
    auto* anim = unit->AddComponent<Animator>();
    anim->setController(c);
    run(0.4f);
    EXPECT_TRUE(anim->isInState("a"));
    EXPECT_NEAR(anim->normalizedTime(), 0.4f, 1e-4);
    run(0.2f);
    EXPECT_TRUE(anim->isInState("b"));
    run(1.f);  // b is 0.05 s into its second pass
    anim->SetBool("back", true);
    // The exit point of 0.75 in the first pass went by before "back" was set. Now b reaches only
    // 0.35 of its second pass and must wait; the 0.5 s after that brings it to 0.85, past the exit
    // point.
    run(0.3f);
    EXPECT_TRUE(anim->isInState("b")) << "a repeating state leaves at the next pass's exit time";
    run(0.5f);
    EXPECT_TRUE(anim->isInState("a"));
}

TEST_F(AnimTest, CrossFadeBlendsTheTwoPoses) {
    auto c = std::make_shared<AnimatorController>();
    c->addState("a", hold("a", 0.f));
    c->addState("b", hold("b", 1.f));
    c->addState("c", hold("c", 3.f));
    c->addTransition("a", "b").whenTrue("go").fade(0.5f);
    c->addAnyStateTransition("c").onTrigger("cut").fade(0.2f);
    auto* anim = unit->AddComponent<Animator>();
    anim->setController(c);
    run(0.1f);
    anim->SetBool("go", true);
    run(0.05f);  // the fade starts
    // 0.25 s of a 0.5 s fade gives both poses weight 0.5, so offsets 0 and 1 blend to 0.5. The
    // frame that takes the transition adds nothing to the fade, which is why it is run separately.
    run(0.25f);
    EXPECT_TRUE(anim->isInTransition());
    EXPECT_NEAR(armX(), 0.5f, 1e-4) << "half way through the fade";
    run(0.3f);
    EXPECT_FALSE(anim->isInTransition());
    EXPECT_NEAR(armX(), 1.f, 1e-5);

    // Cutting into a running fade fades out of what is on the model at that moment.
    anim->Play("a");
    // Setting "go" again is not a new signal: it is still true from above, so a→b starts on the
    // next frame.
    anim->SetBool("go", true);
    run(0.3f);  // 0.25 s into a→b: x = 0.5
    anim->SetTrigger("cut");
    world.frame(0.05f);  // starts c from the held 0.5
    run(0.1f);
    // Half of the 0.2 s fade has passed: 0.5 + 2.5 * 0.5 = 1.75. Fading out of b's full pose
    // instead would give 1 + 2 * 0.5 = 2.
    EXPECT_NEAR(armX(), 0.5f + (3.f - 0.5f) * 0.5f, 1e-4);
}

TEST_F(AnimTest, AnEventFiresOncePerPassEvenInALongFrame) {
    auto fire = slide("fire", 0.5f, WrapMode::Loop, 1.f);
    fire->addEvent(0.3f, "Fire");  // 0.15 s into each pass
    auto c = std::make_shared<AnimatorController>();
    c->addState("fire", fire);
    auto* anim = unit->AddComponent<Animator>();
    anim->setController(c);
    // Stops at 0.1 s, short of the first event at 0.15 s, so entering the state must not fire it.
    run(0.1f);
    EXPECT_EQ(events->fired, 0);
    run(1.9f);  // to 2.0 s: shots at 0.15, 0.65, 1.15 and 1.65
    EXPECT_EQ(events->fired, 4);
    anim->speed = 2.5f;
    world.frame(0.3f);  // 0.75 s of clip in one frame: shots at 2.15 and 2.65
    EXPECT_EQ(events->fired, 6);
    anim->speed = 0.f;
    run(1.f);
    EXPECT_EQ(events->fired, 6) << "a still animator fires nothing";
}

TEST_F(AnimTest, PartsLeftOutOfAPoseGoBackToRestAndDetachedPartsAreLeftAlone) {
    auto aim = std::make_shared<AnimationClip>("aim", 1.f, WrapMode::Loop, [](float, Pose& p) {
        p.translate("gun", {0.f, 0.f, -0.2f});
        p.rotate("arm", {-90.f, 0.f, 0.f});
    });
    auto c = std::make_shared<AnimatorController>();
    c->addState("aim", aim);
    c->addState("idle", hold("idle", 0.f));
    c->addTransition("aim", "idle").whenTrue("stop").fade(0.f);
    auto* anim = unit->AddComponent<Animator>();
    anim->setController(c);
    run(0.1f);
    EXPECT_NEAR(gun->localPosition().z, -0.2f, 1e-6);
    // The idle clip names only the arm's translation. The gun's offset and the arm's rotation are
    // therefore left out of the new pose and have to be undone.
    anim->SetBool("stop", true);
    run(0.1f);
    // Compared without tolerance, so returning to rest may leave no rounding drift behind.
    EXPECT_EQ(gun->localPosition(), glm::vec3(0.f, 1.f, 0.f)) << "back exactly at rest";
    // A quaternion and its negative are the same rotation, so the absolute dot product with
    // identity is what has to be 1.
    EXPECT_NEAR(std::abs(glm::dot(arm->localRotation(), glm::quat(1, 0, 0, 0))), 1.f, 1e-6);

    // Cleared before Play, or the aim state would leave for idle again on the next frame.
    anim->SetBool("stop", false);
    anim->Play("aim");
    // The gun was already animated as a child of the unit, so the animator has to notice that a
    // part it knows has left the hierarchy.
    gun->SetParent(nullptr);
    gun->setLocalPosition({7, 7, 7});
    run(0.1f);
    EXPECT_EQ(gun->localPosition(), glm::vec3(7, 7, 7)) << "a part flying off is not animated";
}

TEST_F(AnimTest, ABindingFollowsPosesWhoseOrderAndPartsChangeFromFrameToFrame) {
    PartBinding b;
    b.setRoot(unit->transform());
    Pose first, swapped, newcomer;
    first.translate("arm", {1.f, 0.f, 0.f});
    first.translate("gun", {0.f, 2.f, 0.f});
    // Same parts as the first pose but in the other order, so a binding that matched entries to
    // parts by position alone would move the gun with the arm's values.
    swapped.translate("gun", {0.f, 3.f, 0.f});
    swapped.translate("arm", {4.f, 0.f, 0.f});
    newcomer.translate("body", {0.f, 0.f, 5.f});
    newcomer.translate("gun", {0.f, 6.f, 0.f});
    // The second round also covers going from the last pose back to the first, with all parts
    // already known.
    for (int round = 0; round < 2; ++round) {
        b.apply(first);
        EXPECT_FLOAT_EQ(armX(), 1.f);
        // Rest y of 1 plus the pose's 2.
        EXPECT_FLOAT_EQ(gun->localPosition().y, 3.f);
        b.apply(swapped);
        EXPECT_FLOAT_EQ(armX(), 4.f);
        EXPECT_FLOAT_EQ(gun->localPosition().y, 4.f);
        b.apply(newcomer);
        EXPECT_FLOAT_EQ(armX(), 0.f) << "a part the pose leaves out is at rest";
        EXPECT_FLOAT_EQ(gun->localPosition().y, 7.f);
        EXPECT_FLOAT_EQ(gun->parent()->localPosition().z, 5.f);
    }
    // Arm, gun and body count once each, however many poses name them and in whichever order.
    EXPECT_EQ(b.boundCount(), 3);

    // One pose filled again each frame, as an animator does, in a changing order; and a copy
    // of a pose that then names one part more.
    Pose reused;
    for (int round = 0; round < 2; ++round) {
        reused.clear();
        reused.translate("arm", {8.f, 0.f, 0.f});
        reused.translate("gun", {0.f, 1.f, 0.f});
        b.apply(reused);
        EXPECT_FLOAT_EQ(armX(), 8.f);
        EXPECT_FLOAT_EQ(gun->localPosition().y, 2.f);
        // The same Pose object now holds the same two parts the other way round, so neither its
        // identity nor its number of entries shows that the layout changed.
        reused.clear();
        reused.translate("gun", {0.f, 2.f, 0.f});
        reused.translate("arm", {9.f, 0.f, 0.f});
        b.apply(reused);
        EXPECT_FLOAT_EQ(armX(), 9.f);
        EXPECT_FLOAT_EQ(gun->localPosition().y, 3.f);
        reused.clear();
        reused.translate("gun", {0.f, 4.f, 0.f});
        b.apply(reused);
        EXPECT_FLOAT_EQ(armX(), 0.f);
        EXPECT_FLOAT_EQ(gun->localPosition().y, 5.f);
        Pose copy;
        copy.assign(first);
        b.apply(copy);
        // The copy is applied once with first's two parts and then grows by one, so what was
        // worked out for the shorter pose must not be used for the longer one.
        copy.translate("body", {0.f, 0.f, 6.f});
        b.apply(copy);
        EXPECT_FLOAT_EQ(armX(), 1.f);
        EXPECT_FLOAT_EQ(gun->localPosition().y, 3.f);
        EXPECT_FLOAT_EQ(gun->parent()->localPosition().z, 6.f);
        // Assigning replaces the gun-only contents left from above; the body added next belongs to
        // this pose alone.
        reused.assign(swapped);
        reused.translate("body", {0.f, 0.f, 7.f});
        b.apply(reused);
        EXPECT_FLOAT_EQ(armX(), 4.f);
        EXPECT_FLOAT_EQ(gun->parent()->localPosition().z, 7.f);
        b.apply(first);
        // The body rests at z = 0, and the pose just applied does not name it.
        EXPECT_FLOAT_EQ(gun->parent()->localPosition().z, 0.f);
    }
}

TEST_F(AnimTest, APartHeldStillByThePoseDoesNotCountAsMoved) {
    PartBinding b;
    b.setRoot(unit->transform());
    Pose still, moving;
    still.rotate("gun", {0.f, 30.f, 0.f});
    moving.rotate("gun", {0.f, 30.f, 0.f});
    moving.translate("arm", {1.f, 0.f, 0.f});
    b.apply(still);
    // Applied twice so that the gun already stands in this pose and the next apply brings it
    // nothing new.
    b.apply(still);
    gun->position();  // read, as the physics sync does, so a change counts again
    arm->position();
    const auto gunCount = gun->changeCount();
    const auto armCount = arm->changeCount();
    // The gun's rotation is the same in both poses, while the arm appears only in this one. One
    // call thus checks both sides: an unchanged part keeps its change count and a moved part does
    // not.
    b.apply(moving);
    EXPECT_EQ(gun->changeCount(), gunCount) << "same pose as last frame";
    EXPECT_NE(arm->changeCount(), armCount);
    EXPECT_FLOAT_EQ(armX(), 1.f);
    b.apply(still);
    EXPECT_FLOAT_EQ(armX(), 0.f) << "back to rest once the pose leaves it out";
}

TEST_F(AnimTest, StopPlaybackLeavesARunningAnimatorRunning) {
    auto c = std::make_shared<AnimatorController>();
    c->addState("walk", slide("walk", 1.f, WrapMode::Loop, 1.f));
    auto* anim = unit->AddComponent<Animator>();
    anim->setController(c);
    run(0.2f);
    // Nothing was held by StartPlayback, so this call must have no effect: the clip goes on from
    // 0.2 to 0.4.
    anim->StopPlayback();
    run(0.2f);
    EXPECT_NEAR(anim->normalizedTime(), 0.4f, 1e-4);
    anim->StartPlayback();
    run(0.2f);
    EXPECT_NEAR(anim->normalizedTime(), 0.4f, 1e-4) << "held";
    // Lifts the hold first, so that in the last check only the disabled component can be keeping
    // the time at 0.4.
    anim->StopPlayback();
    anim->setEnabled(false);
    run(0.2f);
    EXPECT_NEAR(anim->normalizedTime(), 0.4f, 1e-4) << "a disabled animator stands still";
}

// ------------------------------------------------------------------ legacy clips

namespace {

struct LegacyTest : AnimTest {
    Animation* anim = nullptr;
    void SetUp() override {
        AnimTest::SetUp();
        anim = unit->AddComponent<Animation>();
        // Keeps a clip from starting by itself, so each test decides what plays. The last test
        // uses a second object with the default setting to check automatic play.
        anim->playAutomatically = false;
    }
};

}  // namespace

TEST_F(LegacyTest, WrapModesDecideWhereTimeGoesPastTheEnd) {
    struct Case {
        WrapMode mode;
        float x;       // pose at 1.25 passes
        bool playing;  // still playing then
    };
    // At 1.25 passes a slide of length 1 has gone a quarter past its end. Loop starts over at 0.25
    // and PingPong is on its way back at 0.75. Once and ClampForever both show the end pose, and
    // only the playing flag tells them apart.
    const Case cases[] = {{WrapMode::Once, 1.f, false},
                          {WrapMode::Loop, 0.25f, true},
                          {WrapMode::PingPong, 0.75f, true},
                          {WrapMode::ClampForever, 1.f, true}};
    for (const Case& c : cases) {
        auto clip = slide("s", 1.f, c.mode, 1.f);
        anim->AddClip(clip, "s");
        // Every round reuses the name "s", so the clip of the round before is stopped and Play
        // starts the new one from its beginning.
        anim->Stop();
        ASSERT_TRUE(anim->Play("s"));
        run(1.25f);
        EXPECT_NEAR(armX(), c.x, 1e-4) << int(c.mode);
        EXPECT_EQ(anim->isPlaying("s"), c.playing) << int(c.mode);
    }
}

TEST_F(LegacyTest, PlayStopsOthersAndCrossFadeBlendsByWeight) {
    anim->AddClip(hold("low", 0.f));
    anim->AddClip(hold("high", 2.f));
    anim->Play("low");
    run(0.1f);
    anim->Play("high");
    // Checked before another frame runs: Play stops the other clips within the call.
    EXPECT_FALSE(anim->isPlaying("low"));
    run(0.1f);
    EXPECT_NEAR(armX(), 2.f, 1e-5);

    anim->CrossFade("low", 0.4f);
    run(0.2f);
    // Half of the 0.4 s fade gives 0 * 0.5 + 2 * 0.5 = 1.
    EXPECT_NEAR(armX(), 1.f, 1e-4) << "equal weights half way";
    EXPECT_TRUE(anim->isPlaying("low") && anim->isPlaying("high"));
    // Brings the total to 0.45 s, just past the fade's end.
    run(0.25f);
    EXPECT_NEAR(armX(), 0.f, 1e-5);
    EXPECT_FALSE(anim->isPlaying("high")) << "faded out means stopped";
}

TEST_F(LegacyTest, QueuedClipsFollowInOrderAtTheirOwnSpeed) {
    for (const char* n : {"Reload_1_3", "Reload_2_3", "Reload_3_3"}) {
        auto c = slide(n, 0.2f, WrapMode::Once, 1.f);
        // An event at time 0 marks the moment a clip starts, so the list of marks is the order of
        // play, repeats included.
        c->addEvent(0.f, "Mark", std::string(n));
        anim->AddClip(c);
    }
    // The speed belongs to this clip's state, so each of its two passes takes 0.2 / 2 = 0.1 s
    // while the others keep their 0.2 s.
    anim->state("Reload_2_3")->speed = 2.f;
    anim->CrossFadeQueued("Reload_1_3");
    anim->CrossFadeQueued("Reload_2_3");
    // The same clip is queued twice on purpose: both entries must play and not be merged into one.
    anim->CrossFadeQueued("Reload_2_3");
    anim->CrossFadeQueued("Reload_3_3");
    EXPECT_EQ(anim->queuedCount(), 3) << "the first starts at once";
    // The four plays take 0.6 s together; the last 0.2 s is slack, after which nothing may still
    // be playing.
    run(0.2f + 0.1f + 0.1f + 0.2f + 0.2f);
    EXPECT_EQ(events->marks,
              (std::vector<std::string>{"Reload_1_3", "Reload_2_3", "Reload_2_3", "Reload_3_3"}));
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(LegacyTest, RewindStartsAClipOverAndPlayAutomaticallyUsesTheDefault) {
    anim->AddClip(slide("walk", 1.f, WrapMode::Loop, 1.f));
    anim->Play("walk");
    run(0.6f);
    anim->Rewind("walk");
    run(0.2f);
    // Without the rewind the clip would stand at 0.8.
    EXPECT_NEAR(armX(), 0.2f, 1e-4);

    GameObject* other = GameObject::Create("other");
    // The part has the name the clip moves but keeps its rest position at zero, so its local x is
    // the clip's offset itself, with no 0.5 to take off.
    GameObject* part = GameObject::Create("arm");
    part->transform()->SetParent(other->transform());
    auto* player = other->AddComponent<Animation>();
    player->AddClip(hold("pose", 3.f));
    // No Play call is made; the added clip has to start by itself as the default.
    run(0.1f);
    EXPECT_TRUE(player->isPlaying("pose"));
    EXPECT_NEAR(part->transform()->localPosition().x, 3.f, 1e-5);
    // The log is muted only around a call that is meant to fail. The switch is static, so it has
    // to be turned back for the tests that follow.
    Log::setQuiet(true);
    EXPECT_FALSE(player->Play("nothing"));
    Log::setQuiet(false);
}
