// Tween components (forward, reverse, delay, time scale, styles, targets) and the tweening
// library (easing, delays, completion, cancelling, owners, sequences).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineWorld.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"
#include "platform/ui/Easing.h"
#include "platform/ui/FieldOfViewTarget.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TweenAlpha.h"
#include "platform/ui/TweenFOV.h"
#include "platform/ui/TweenPosition.h"
#include "platform/ui/TweenRotation.h"
#include "platform/ui/TweenScale.h"
#include "platform/ui/Tweener.h"
#include "platform/ui/UICanvasGroup.h"
#include "platform/ui/UIImage.h"

using namespace eng;

namespace {

// Checks tweens by stepping a world in fixed time slices and comparing values with what the
// elapsed time predicts. The component tests add a tween to an object, start it with one of the
// play calls and read the result back from the transform, rect, image, group or camera that it
// drives. The library tests hand setter lambdas to the shared Tweener and watch local variables
// that those lambdas write. Nothing moves until a frame runs, so each check follows a known number
// of frames, and the easing curves are tested as plain functions without a world.
struct TweenTest : ::testing::Test {
    EngineWorld world;
    // At the default step n frames are n tenths of a second, so frames(5) is the middle of a
    // one-second tween.
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
    // A paused position tween from x = 0 to x = 10 over one second.
    TweenPosition* pausedMove(GameObject* go) {
        auto* tw = go->AddComponent<TweenPosition>();
        // Switched off before any frame runs, because an enabled tween would start by itself and
        // use up part of the second that the tests count.
        tw->setEnabled(false);
        tw->from = {0, 0, 0};
        tw->to = {10, 0, 0};
        tw->duration = 1.f;
        return tw;
    }
    // Reads the transform, not the rect, so for a UI element it stays at 0 while anchoredPosition
    // moves.
    static float x(GameObject* go) { return go->transform()->localPosition().x; }
};

// A minimal field of view holder. It is a Component as well, so TweenFOV can find it on its own
// object.
struct FakeCamera : Component, FieldOfViewTarget {
    float fov = 60.f;
    float fieldOfView() const override { return fov; }
    void setFieldOfView(float d) override { fov = d; }
};

}  // namespace

TEST_F(TweenTest, ForwardThenReverseReturnsToTheStart) {
    GameObject* go = GameObject::Create("zoom");
    TweenPosition* tw = pausedMove(go);
    int finished = 0;
    tw->addOnFinished([&] { ++finished; });
    frames(3);
    EXPECT_FLOAT_EQ(x(go), 0.f) << "a disabled tween waits";

    tw->PlayForward();
    EXPECT_TRUE(tw->enabled());
    frames(5);
    EXPECT_NEAR(x(go), 5.f, 1e-3f);
    EXPECT_NEAR(tw->value().x, 5.f, 1e-3f);
    // Six frames instead of five bring the total to 1.1 s, so rounding in the sum of 0.1 steps
    // cannot leave the tween just short of its end.
    frames(6);
    EXPECT_FLOAT_EQ(x(go), 10.f);
    EXPECT_FALSE(tw->enabled()) << "a finished tween turns itself off";
    EXPECT_EQ(finished, 1);

    // Starts from the finished state at x = 10 and has to switch the tween on again. The finish
    // handler stays registered, so it counts this run too.
    tw->PlayReverse();
    EXPECT_EQ(tw->direction(), -1);
    frames(5);
    EXPECT_NEAR(x(go), 5.f, 1e-3f);
    frames(6);
    EXPECT_FLOAT_EQ(x(go), 0.f);
    EXPECT_EQ(finished, 2);

    // Reset goes to the start of the current direction: the end, after a reverse.
    tw->ResetToBeginning();
    EXPECT_FLOAT_EQ(x(go), 10.f);
    // Playing from another Update every frame does not speed it up.
    tw->setTweenFactor(0.f);
    tw->Play(true);
    for (int i = 0; i < 5; ++i) {
        // Calling it on a tween that already runs forward must neither restart it nor add time:
        // five calls and five frames still give 5.
        tw->PlayForward();
        frames(1);
    }
    EXPECT_NEAR(x(go), 5.f, 1e-3f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndUiElementsMoveByAnchoredPosition) {
    GameObject* go = GameObject::Create("panel");
    RectTransform* rt = RectTransform::of(go);
    TweenPosition* tw = pausedMove(go);
    // The move covers 0.5 s to 1.5 s. The checks fall at 0.4 s (waiting), 0.8 s (under way) and
    // 1.8 s (done); the middle one takes a loose range, so it does not depend on the exact frame
    // in which the delay ends.
    tw->delay = 0.5f;
    tw->PlayForward();
    frames(4);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 0.f);
    frames(4);
    EXPECT_GT(rt->anchoredPosition.x, 0.f);
    EXPECT_LT(rt->anchoredPosition.x, 10.f);
    frames(10);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, 10.f);
    EXPECT_FLOAT_EQ(x(go), 0.f) << "the transform of a UI element is left alone";
}

TEST_F(TweenTest, UnscaledTweensRunWhilePaused) {
    struct Case {
        bool ignoreTimeScale;
        float timeScale;
        bool moves;
    };
    // Standing still needs both a time scale of 0 and a tween that follows it; the other three
    // combinations move.
    const Case cases[] = {
        {true, 0.f, true}, {false, 0.f, false}, {false, 1.f, true}, {true, 1.f, true}};
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("t");
        TweenPosition* tw = pausedMove(go);
        tw->ignoreTimeScale = c.ignoreTimeScale;
        world.time().timeScale = c.timeScale;
        tw->PlayForward();
        frames(5);
        EXPECT_EQ(x(go) > 0.f, c.moves)
            << "unscaled " << c.ignoreTimeScale << " at time scale " << c.timeScale;
        // The time scale belongs to the world and would carry over into the next row, so it is put
        // back before the object goes.
        world.time().timeScale = 1.f;
        world.destroyImmediate(go);
    }
}

TEST_F(TweenTest, LoopAndPingPongKeepGoing) {
    GameObject* a = GameObject::Create("loop");
    TweenPosition* loop = pausedMove(a);
    loop->style = UITweener::Style::Loop;
    GameObject* b = GameObject::Create("pingpong");
    TweenPosition* pp = pausedMove(b);
    pp->style = UITweener::Style::PingPong;
    loop->PlayForward();
    pp->PlayForward();
    // After 1.5 s the loop is halfway through its second pass and the ping-pong halfway back. Both
    // read 5, so the direction tells them apart, and 0.3 s later the positions do: 8 and 2.
    frames(15);
    EXPECT_NEAR(x(a), 5.f, 1e-3f);
    EXPECT_NEAR(x(b), 5.f, 1e-3f);
    EXPECT_EQ(pp->direction(), -1) << "on its way back";
    frames(3);
    EXPECT_NEAR(x(a), 8.f, 1e-3f);
    EXPECT_NEAR(x(b), 2.f, 1e-3f);
    EXPECT_TRUE(loop->enabled());
    EXPECT_TRUE(pp->enabled());
}

TEST_F(TweenTest, AlphaScaleRotationAndFieldOfViewReachTheirTargets) {
    GameObject* fade = GameObject::Create("fade");
    auto* img = fade->AddComponent<UIImage>();
    // The same component fades an image here and a whole canvas group below, depending on what its
    // object carries.
    auto* ta = fade->AddComponent<TweenAlpha>();
    ta->from = 1.f;
    ta->to = 0.f;
    ta->duration = 0.5f;
    GameObject* grouped = GameObject::Create("grouped");
    auto* group = grouped->AddComponent<UICanvasGroup>();
    auto* tg = grouped->AddComponent<TweenAlpha>();
    tg->from = 0.f;
    tg->to = 1.f;
    tg->duration = 0.5f;
    GameObject* spin = GameObject::Create("spin");
    // Rotation and scale set just their end values; the start and the duration stay at their
    // defaults, which the 2 s of frames must cover.
    auto* tr = spin->AddComponent<TweenRotation>();
    tr->to = {0, 0, 90};
    auto* ts = spin->AddComponent<TweenScale>();
    ts->to = {2, 2, 2};
    GameObject* cam = GameObject::Create("cam");
    auto* fc = cam->AddComponent<FakeCamera>();
    auto* tf = cam->AddComponent<TweenFOV>();
    tf->from = 60.f;
    tf->to = 40.f;
    tf->duration = 0.5f;

    frames(20);  // enabled tweens play on their own
    EXPECT_FLOAT_EQ(img->alpha, 0.f);
    EXPECT_FLOAT_EQ(group->alpha, 1.f);
    EXPECT_NEAR(spin->transform()->localEulerAngles().z, 90.f, 1e-3f);
    EXPECT_EQ(spin->transform()->localScale(), glm::vec3(2.f));
    EXPECT_FLOAT_EQ(fc->fov, 40.f);
    tf->PlayReverse();
    frames(10);
    EXPECT_FLOAT_EQ(fc->fov, 60.f);

    // A target without a field of view is refused.
    Log::setQuiet(true);
    // The image is a component but no FieldOfViewTarget. Logging is muted around the call because
    // the refusal is expected.
    tf->setTarget(img);
    Log::setQuiet(false);
    EXPECT_EQ(tf->target(), fc) << "falls back to the camera on its own object";
}

TEST(Easing, CurvesStartAtZeroEndAtOneAndHaveTheirShape) {
    const Ease all[] = {Ease::Linear,  Ease::QuadIn,     Ease::QuadOut,  Ease::QuadInOut,
                        Ease::BackOut, Ease::ElasticOut, Ease::BounceOut};
    for (Ease e : all) {
        // The tolerance allows for rounding in the curves, and the printed number tells which one
        // failed.
        EXPECT_NEAR(applyEase(e, 0.f), 0.f, 1e-5f) << int(e);
        EXPECT_NEAR(applyEase(e, 1.f), 1.f, 1e-5f) << int(e);
    }
    EXPECT_FLOAT_EQ(applyEase(Ease::Linear, 0.3f), 0.3f);
    // Quad-in is 0.5 x 0.5 = 0.25, quad-out mirrors it as 1 - 0.25 = 0.75, and in-out at a quarter
    // is 2 x 0.25 x 0.25 = 0.125.
    EXPECT_FLOAT_EQ(applyEase(Ease::QuadIn, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(applyEase(Ease::QuadOut, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(applyEase(Ease::QuadInOut, 0.25f), 0.125f);
    EXPECT_NEAR(applyEase(Ease::BounceOut, 0.5f), 0.765625f, 1e-5f);
    float backPeak = 0.f, elasticPeak = 0.f;
    // The overshoot lies somewhere between the ends, so the curve is sampled in steps of 0.01 and
    // the highest value kept.
    for (int i = 0; i <= 100; ++i) {
        backPeak = std::max(backPeak, applyEase(Ease::BackOut, i / 100.f));
        elasticPeak = std::max(elasticPeak, applyEase(Ease::ElasticOut, i / 100.f));
    }
    EXPECT_GT(backPeak, 1.05f) << "back overshoots";
    EXPECT_GT(elasticPeak, 1.1f) << "elastic overshoots";
    // Without the clamp, quad-in would return 2 x 2 = 4.
    EXPECT_FLOAT_EQ(applyEase(Ease::QuadIn, 2.f), 1.f) << "progress is clamped";
}

TEST_F(TweenTest, TweenerRunsValuesWithDelayCompletionAndTimeScale) {
    GameObject* owner = GameObject::Create("owner");
    Tweener& tw = Tweener::get();
    EXPECT_EQ(&Tweener::get(), &tw);
    // A start value of -1 lets the delay check pass whether the setter has not run yet or already
    // holds the value at 0.
    float v = -1.f;
    int done = 0;
    TweenStep step =
        TweenStep::floats(0.f, 10.f, 1.f, [&](float f) { v = f; }).withDelay(0.3f).then([&] {
            ++done;
        });
    TweenId id = tw.play(owner, step);
    frames(3);
    EXPECT_TRUE(v <= 0.f) << "still in its delay";
    frames(5);  // 0.8 s: half way
    EXPECT_NEAR(v, 5.f, 1e-3f);
    frames(6);
    EXPECT_FLOAT_EQ(v, 10.f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(tw.isRunning(id));

    // Scaled tweens wait at time scale 0, unscaled ones go on.
    glm::vec4 scaled{0.f}, unscaled{0.f};
    tw.to(owner, glm::vec4(0.f), glm::vec4(1.f), 1.f, [&](glm::vec4 c) { scaled = c; });
    // The final true makes this one ignore the time scale; the ease comes before it in the
    // argument list and so has to be given.
    tw.to(
        owner, glm::vec4(0.f), glm::vec4(1.f), 1.f, [&](glm::vec4 c) { unscaled = c; },
        Ease::Linear, true);
    world.time().timeScale = 0.f;
    frames(5);
    EXPECT_FLOAT_EQ(scaled.w, 0.f);
    EXPECT_NEAR(unscaled.w, 0.5f, 1e-3f);
    world.time().timeScale = 1.f;
}

TEST_F(TweenTest, TweenerCancelsByIdAndWhenTheOwnerGoes) {
    GameObject* owner = GameObject::Create("owner");
    Tweener& tw = Tweener::get();
    float a = 0.f, b = 0.f, c = 0.f;
    int completions = 0;
    TweenId ia = tw.play(
        owner, TweenStep::floats(0, 1, 1, [&](float f) { a = f; }).then([&] { ++completions; }));
    tw.to(owner, 0.f, 1.f, 1.f, [&](float f) { b = f; });
    tw.to(nullptr, 0.f, 1.f, 1.f, [&](float f) { c = f; });  // owned by nobody
    frames(2);
    // The first call stops the tween and the second finds nothing to stop, so an id that is used
    // up is harmless to cancel.
    EXPECT_TRUE(tw.cancel(ia));
    EXPECT_FALSE(tw.cancel(ia));
    float aAtCancel = a;
    Destroy(owner);
    frames(20);
    EXPECT_FLOAT_EQ(a, aAtCancel);
    // The owner goes at 0.2 s, so b stays near 0.2. The wide limit leaves room for a last step
    // around the destruction.
    EXPECT_LT(b, 0.5f) << "stopped when its owner was destroyed";
    EXPECT_FLOAT_EQ(c, 1.f);
    EXPECT_EQ(completions, 0) << "a cancelled tween does not complete";
    EXPECT_EQ(tw.running(), 0u);

    GameObject* other = GameObject::Create("other");
    tw.to(other, 0.f, 1.f, 1.f, [](float) {});
    tw.delayedCall(other, 1.f, [] {});
    // The count includes the pending delayed call as well as the tween.
    EXPECT_EQ(tw.cancelAll(other), 2);
}

TEST_F(TweenTest, SequencesRunTheirStepsInOrder) {
    GameObject* owner = GameObject::Create("owner");
    std::vector<std::string> log;
    float v = 0.f;
    glm::vec3 p{0.f};
    std::vector<TweenStep> steps;
    steps.push_back(TweenStep::floats(0, 1, 0.2f, [&](float f) { v = f; }).then([&] {
        log.push_back("faded");
    }));
    steps.push_back(TweenStep::interval(0.3f));
    steps.push_back(TweenStep::call([&] { log.push_back("mid"); }));
    steps.push_back(TweenStep::vec3s(
        {0, 0, 0}, {0, 4, 0}, 0.2f, [&](glm::vec3 q) { p = q; }, Ease::QuadOut));
    // The fade ends at 0.2 s, the wait at 0.5 s and the move at 0.7 s. The call step takes no
    // time, so "mid" is logged in the frame that ends the wait, and the closing callback runs
    // after the last step.
    Tweener::get().sequence(owner, std::move(steps), false, [&] { log.push_back("end"); });
    frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"faded"}));
    frames(3);  // 0.5 s: the wait is over
    EXPECT_EQ(log, (std::vector<std::string>{"faded", "mid"}));
    EXPECT_FLOAT_EQ(p.y, 0.f);
    frames(1);
    // Quad-out gives 0.75 at half time, and 0.75 x 4 = 3.
    EXPECT_NEAR(p.y, 3.f, 1e-3f) << "half way on a quad-out curve";
    frames(1);
    EXPECT_FLOAT_EQ(p.y, 4.f);
    EXPECT_EQ(log, (std::vector<std::string>{"faded", "mid", "end"}));
    EXPECT_FLOAT_EQ(v, 1.f);
}
