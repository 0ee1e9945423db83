// Drag-to-aim of the mounted weapons: the lagging anchor, the limits of a firing position,
// the wrap at a full turn, hand-overs between fingers, re-anchoring after a position change,
// and the turret of the player's rig turning under a drag.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/physics/PhysicsWorld.h"
#include "player/AllGameControllers.h"
#include "player/MouseLookingMachineTovik.h"
#include "prefabs/PlayerPrefabs.h"
#include "support/GameFixture.h"

namespace {

constexpr float kDt = 0.02f;

struct TouchAim : GameFixture {
    eng::InputModule* in = nullptr;

    void SetUp() override {
        GameFixture::SetUp();
        eng::Input::setScreenSize(1000, 600);  // aim zone: x up to 1000/3.3 + 500 = 803
        in = eng::InputModule::find();
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) world->frame(kDt);
    }
    dm::MouseLookingMachineTovik* aimer() {
        eng::GameObject* go = eng::GameObject::Create("gun");
        auto* a = go->AddComponent<dm::MouseLookingMachineTovik>();
        a->Rotation = go;
        step();  // first frame: base rotation
        return a;
    }
    static float yawOf(const eng::Transform* t) {
        const glm::vec3 f = t->forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
};

}  // namespace

TEST_F(TouchAim, DragTurnsByTheDistanceToALaggingAnchor) {
    auto* a = aimer();
    in->pushFinger(1, eng::FingerAction::Down, 300, 300);
    step();
    in->pushFinger(1, eng::FingerAction::Move, 400, 300);
    step();
    EXPECT_NEAR(a->rotationX, 2.f, 1e-4f) << "100 px x 1 x 0.02 s";
    EXPECT_NEAR(a->controllerPositionTemp.x, 340.f, 1e-3f) << "the anchor moves 40 %";
    step();
    EXPECT_NEAR(a->rotationX, 3.2f, 1e-4f) << "the finger rests 60 px off: 1.2 more";
    EXPECT_NEAR(yawOf(a->transform()), 3.2f, 1e-3f) << "positive yaw turns right";

    // Dragging down lowers the aim (the turret's vertical direction is -1).
    in->pushFinger(1, eng::FingerAction::Move, 400, 400);
    step();
    EXPECT_LT(a->rotationY, 0.f);
    EXPECT_LT(a->transform()->forward().y, 0.f);

    // Settling: with the finger still, the anchor catches up and the turning stops.
    step(60);
    const float settled = a->rotationX;
    step(5);
    EXPECT_NEAR(a->rotationX, settled, 1e-3f);
}

TEST_F(TouchAim, LimitsHoldAndAFullTurnSnapsToZero) {
    struct Case {
        float minX, maxX, startX, dragPx;
        float expected;
    };
    const Case cases[] = {
        {-30.f, 30.f, 0.f, 400.f, 30.f},     // held at the right limit
        {-30.f, 30.f, 0.f, -290.f, -30.f},   // held at the left limit
        {70.f, 110.f, 90.f, 400.f, 110.f},   // the left position's window
        {-360.f, 360.f, 359.f, 100.f, 0.f},  // a full turn snaps back to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        auto* a = aimer();
        a->sensitivityX = 4.f;  // a held offset alone settles at offset x 4 x 0.02 / 0.4 degrees
        a->minimumX = c.minX;
        a->maximumX = c.maxX;
        a->rotationX = a->rotationXtemp = c.startX;
        in->pushFinger(7, eng::FingerAction::Down, 350, 300);
        step();
        in->pushFinger(7, eng::FingerAction::Move, 350 + c.dragPx, 300);
        step(c.expected == 0.f ? 1 : 200);
        EXPECT_NEAR(a->rotationX, c.expected, 1e-3f);
        in->pushFinger(7, eng::FingerAction::Up, 350 + c.dragPx, 300);
        step(2);
        eng::Destroy(a->gameObject());
    }
}

TEST_F(TouchAim, PitchLimitsAndStunDecay) {
    auto* a = aimer();
    a->Stun(10.f);
    step();
    EXPECT_NEAR(a->stunY, 9.5f, 1e-4f);
    EXPECT_GT(a->transform()->forward().y, 0.f) << "the kick tilts the view up";
    step(13);
    EXPECT_NEAR(a->stunY, 10.f * std::pow(0.95f, 14.f), 1e-3f);
    EXPECT_LT(a->stunY, 5.1f) << "about half after 14 frames";

    a->sensitivityX = 4.f;  // the vertical sensitivity follows the horizontal one
    in->pushFinger(1, eng::FingerAction::Down, 300, 100);
    step();
    in->pushFinger(1, eng::FingerAction::Move, 300, 590);
    step(200);
    EXPECT_FLOAT_EQ(a->rotationY, a->minimumY);
}

TEST_F(TouchAim, TouchesOutsideTheZoneAreIgnored) {
    auto* a = aimer();
    in->pushFinger(3, eng::FingerAction::Down, 900, 300);  // the fire button side
    step();
    in->pushFinger(3, eng::FingerAction::Move, 980, 250);
    step(10);
    EXPECT_FLOAT_EQ(a->rotationX, 0.f);
    EXPECT_FLOAT_EQ(a->rotationY, 0.f);
}

TEST_F(TouchAim, LiftingTheAimingFingerHandsOverWithoutAJump) {
    auto* a = aimer();
    in->pushFinger(1, eng::FingerAction::Down, 300, 300);  // aiming finger, index 0
    step();
    in->pushFinger(2, eng::FingerAction::Down, 900, 300);  // resting on the fire button
    step();
    in->pushFinger(1, eng::FingerAction::Move, 350, 300);
    step();
    EXPECT_EQ(a->index, 0);
    in->pushFinger(1, eng::FingerAction::Up, 350, 300);
    step();
    const float atLift = a->rotationX;
    EXPECT_EQ(a->index, 0);
    EXPECT_FLOAT_EQ(a->controllerPositionTemp.x, 900.f) << "the second finger is the anchor";
    step(10);
    EXPECT_NEAR(a->rotationX, atLift, 1e-4f) << "no jump from the old anchor";
}

TEST_F(TouchAim, ChangePositionReanchorsOnTheFingerAlreadyDown) {
    auto* a = aimer();
    in->pushFinger(1, eng::FingerAction::Down, 300, 300);
    step();
    in->pushFinger(1, eng::FingerAction::Move, 320, 300);
    step(30);
    // The battle moves the player: angles written from outside, then ChangePosition.
    a->rotationX = a->rotationXtemp = 90.f;
    a->ChangePosition();
    in->pushFinger(1, eng::FingerAction::Move, 700, 300);  // the finger is far from the anchor
    step();
    EXPECT_NEAR(a->rotationX, 90.f, 1e-3f) << "the first frame re-anchors instead of turning";
    in->pushFinger(1, eng::FingerAction::Move, 750, 300);
    step();
    EXPECT_NEAR(a->rotationX, 91.f, 1e-3f);
}

TEST_F(TouchAim, FrozenWhileIsChangeIsSet) {
    auto* a = aimer();
    a->IsChange = true;
    in->pushFinger(1, eng::FingerAction::Down, 300, 300);
    step();
    in->pushFinger(1, eng::FingerAction::Move, 500, 300);
    step(5);
    EXPECT_FLOAT_EQ(a->rotationX, 0.f);
}

TEST_F(TouchAim, MouseDragTurnsTheRigsTurretAndItsCamera) {
    dm::registerPlayerTemplates(eng::World::current().templates());
    eng::GameObject* rig = dm::buildPlayerRig().root;
    auto* set = rig->GetComponent<dm::AllGameControllers>();
    step();
    set->setCurrentControllerId(1);
    step();
    eng::Transform* gun = set->MiniGun.get();
    eng::Transform* cam = eng::GameObject::FindWithTag("MainCamera")->transform();
    const float camYaw0 = yawOf(cam);

    in->pushMouse(0, true, 400, 300);
    step();
    for (int x = 420; x <= 700; x += 20) {
        in->pushMouseMove(float(x), 300);
        step();
    }
    step(40);
    EXPECT_GT(yawOf(gun), 5.f);
    EXPECT_NEAR(yawOf(gun),
                set->MiniGun->gameObject()->GetComponent<dm::MouseLookingMachineTovik>()->rotationX,
                1e-2f);
    EXPECT_GT(yawOf(cam), camYaw0 + 4.f) << "the camera rides on the sights";
    // The rocket launcher's aim turns with the same finger, so a switch keeps the view.
    auto* rocketAim =
        set->RocketLauncher->gameObject()->GetComponent<dm::MouseLookingMachineTovik>();
    EXPECT_NEAR(rocketAim->rotationX, yawOf(gun), 1e-2f);
}
