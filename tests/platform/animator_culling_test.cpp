// Animators that cull unseen models: the machine runs on, the pose reaches the model when a
// camera sees it at the end of the frame or when asked for, and it is then exactly the pose
// the model would have had without culling.
#include <gtest/gtest.h>

#include <memory>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorCulling.h"
#include "platform/core/EngineModules.h"
#include "platform/graphics/Camera.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

// A model "unit" > "body" > "arm" (rest x = 0.5) with an animator whose clips slide the arm.
struct Model {
    GameObject* root = nullptr;
    Transform* arm = nullptr;
    Animator* anim = nullptr;
};

std::shared_ptr<AnimatorController> machine() {
    auto slide = [](const char* name, float length, float to) {
        return std::make_shared<AnimationClip>(name, length, WrapMode::Loop, [=](float t, Pose& p) {
            p.translate("arm", {to * t / length, 0.f, 0.f});
            p.rotate("body", {0.f, 40.f * t, 0.f});
        });
    };
    auto c = std::make_shared<AnimatorController>();
    c->addState("a", slide("a", 0.7f, 1.f));
    c->addState("b", slide("b", 0.9f, -2.f));
    c->addState("c", slide("c", 0.4f, 3.f));
    c->addTransition("a", "b").whenTrue("go").fade(0.5f);
    c->addAnyStateTransition("c").onTrigger("cut").fade(0.2f);
    return c;
}

Model model(const char* name, const glm::vec3& at, bool cull) {
    Model m;
    m.root = GameObject::Create(name);
    m.root->transform()->setPosition(at);
    GameObject* body = GameObject::Create("body");
    body->transform()->SetParent(m.root->transform(), false);
    GameObject* arm = GameObject::Create("arm");
    arm->transform()->SetParent(body->transform(), false);
    arm->transform()->setLocalPosition({0.5f, 0.f, 0.f});
    m.arm = arm->transform();
    m.anim = m.root->AddComponent<Animator>();
    m.anim->setController(machine());
    m.anim->cycleOffset = 0.3f;
    m.anim->cullUnseen = cull;
    return m;
}

// Turns its object half round in LateUpdate once asked, as a camera rig does after the
// animators have run.
class TurnLate : public Behaviour {
  public:
    bool turn = false;
    void LateUpdate() override {
        if (turn) transform()->setRotation(Transform::eulerToQuat({0.f, 180.f, 0.f}));
    }
};

struct AnimatorCullingTest : ::testing::Test {
    World world;
    Transform* eye = nullptr;
    TurnLate* turner = nullptr;
    void SetUp() override {
        installStandardModules(world);
        GameObject* cam = GameObject::Create("camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        turner = cam->AddComponent<TurnLate>();
        eye = cam->transform();  // at the origin, looking along +Z
    }
    void run(float seconds) {
        for (int i = 0, n = int(seconds / 0.05f + 0.5f); i < n; ++i) world.frame(0.05f);
    }
    static void expectSamePose(const Model& a, const Model& b) {
        EXPECT_EQ(a.arm->localPosition(), b.arm->localPosition());
        EXPECT_EQ(a.arm->parent()->localRotation(), b.arm->parent()->localRotation());
    }
};

}  // namespace

TEST_F(AnimatorCullingTest, UnseenModelsWaitAndCatchUpWithExactlyThePoseTheyWouldHaveHad) {
    Model front = model("front", {0.f, 0.f, 10.f}, true);
    Model behind = model("behind", {0.f, 0.f, -10.f}, true);
    Model plain = model("plain", {0.f, 0.f, -12.f}, false);  // never culled: the reference
    AnimatorCulling* culling = AnimatorCulling::find();
    ASSERT_NE(culling, nullptr);

    run(0.3f);
    EXPECT_FALSE(front.anim->poseHeld());
    EXPECT_TRUE(behind.anim->poseHeld());
    expectSamePose(front, plain);
    EXPECT_EQ(behind.arm->localPosition(), glm::vec3(0.5f, 0.f, 0.f)) << "still at rest";
    EXPECT_EQ(culling->heldCount(), 1u);
    behind.anim->poseNow();  // as a shot from its rifle does
    EXPECT_FALSE(behind.anim->poseHeld());
    expectSamePose(behind, plain);

    // Fades, a fade cut into while held, and two cross-fades between frames (the second
    // fades out of a pose that was never put on the model).
    for (Animator* a : {behind.anim, plain.anim}) a->SetBool("go", true);
    run(0.25f);
    for (Animator* a : {behind.anim, plain.anim}) a->SetTrigger("cut");
    run(0.1f);
    behind.anim->poseNow();
    expectSamePose(behind, plain);
    run(0.5f);
    for (Animator* a : {behind.anim, plain.anim}) {
        a->CrossFade("a", 0.3f);
        a->CrossFade("b", 0.3f);
    }
    run(0.15f);
    EXPECT_TRUE(behind.anim->isInTransition());
    EXPECT_EQ(behind.anim->pose().at(0).position, plain.anim->pose().at(0).position);
    behind.anim->poseNow();
    expectSamePose(behind, plain);
    run(1.f);

    // The camera turns round after the animators ran: the model behind it is posed at the end
    // of that frame, the one in front waits from the next frame on.
    turner->turn = true;
    world.frame(0.05f);
    EXPECT_EQ(culling->posedLastFrame(), 1u);
    EXPECT_FALSE(behind.anim->poseHeld());
    expectSamePose(behind, plain);
    world.frame(0.05f);
    EXPECT_TRUE(front.anim->poseHeld());
    EXPECT_FALSE(behind.anim->poseHeld());
    expectSamePose(behind, plain);

    // A model destroyed while waiting leaves the list.
    world.destroyImmediate(front.root);
    EXPECT_EQ(culling->heldCount(), 0u);
    world.frame(0.05f);
}

TEST_F(AnimatorCullingTest, WithoutACameraOrWithCullingOffNothingIsSeenOrEverythingIsPosed) {
    Model far = model("far", {0.f, 0.f, 5000.f}, true);  // past the far plane
    Model plain = model("plain", {0.f, 0.f, -12.f}, false);
    run(0.2f);
    EXPECT_TRUE(far.anim->poseHeld());

    AnimatorCulling::find()->enabled = false;
    world.frame(0.05f);
    EXPECT_FALSE(far.anim->poseHeld());
    expectSamePose(far, plain);
    AnimatorCulling::find()->enabled = true;

    far.root->transform()->setPosition({0.f, 0.f, 10.f});
    eye->gameObject()->SetActive(false);  // no camera looks at the world
    run(0.2f);
    EXPECT_TRUE(far.anim->poseHeld());
    EXPECT_EQ(AnimatorCulling::find()->posedLastFrame(), 0u);
}
