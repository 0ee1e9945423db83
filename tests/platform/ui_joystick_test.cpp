// The virtual joystick and button kit through real touches: axes, clamping, dead zone,
// events every frame while held, move end on release, press and release of buttons, and
// several fingers at once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/kits/Joystick.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

using namespace eng;

namespace {

// Builds a stick and a fire button on one canvas and records what they raise. Moves are kept apart
// from the other events because they repeat while the stick is held, which would bury the order of
// presses, releases and ends.
struct JoystickTest : ::testing::Test {
    World world;
    InputModule* in = nullptr;
    UiSystem* ui = nullptr;
    VirtualJoystick* stick = nullptr;
    VirtualButton* fire = nullptr;
    struct Move {
        std::string name;
        glm::vec2 axes;
    };
    std::vector<Move> moves;
    std::vector<std::string> events;
    std::vector<int> subs;

    JoystickTest() {
        Input::setScreenSize(1920, 1080);
        // Listeners are shared by the whole process, so leftovers are dropped before this fixture
        // adds its own four.
        JoystickEvents::clear();
        in = static_cast<InputModule*>(world.addModule(std::make_unique<InputModule>()));
        ui = static_cast<UiSystem*>(world.addModule(std::make_unique<UiSystem>()));
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        // A 200 x 200 stick centred at (200, 880) top-left; a fire button at the right.
        GameObject* s = GameObject::Create("stick");
        s->transform()->SetParent(canvas->transform(), false);
        // Anchored to the bottom-left corner with y up, so 200 above the bottom is 1080 - 200 =
        // 880 in the top-left coordinates that the pointer uses.
        RectTransform::of(s)->place({0, 0}, {0.5f, 0.5f}, {200, 200}, {200, 200});
        stick = s->AddComponent<VirtualJoystick>();
        stick->joystickName = "ThirdPersonJoyStick";
        GameObject* b = GameObject::Create("fire");
        b->transform()->SetParent(canvas->transform(), false);
        // Anchored to the bottom-right: the centre is at 1920 - 200 = 1720 and 1080 - 200 = 880,
        // and the button covers x 1640 to 1800 and y 800 to 960.
        RectTransform::of(b)->place({1, 0}, {0.5f, 0.5f}, {-200, 200}, {160, 160});
        fire = b->AddComponent<VirtualButton>();
        fire->buttonName = "Fire";

        subs.push_back(
            JoystickEvents::subscribeMove([this](const std::string& n, float x, float y) {
                moves.push_back({n, {x, y}});
            }));
        subs.push_back(JoystickEvents::subscribeMoveEnd(
            [this](const std::string& n) { events.push_back("end:" + n); }));
        subs.push_back(JoystickEvents::subscribePress(
            [this](const std::string& n) { events.push_back("press:" + n); }));
        subs.push_back(JoystickEvents::subscribeRelease(
            [this](const std::string& n) { events.push_back("release:" + n); }));
    }
    // The listeners capture this, so they must be gone before the fixture is.
    ~JoystickTest() override { JoystickEvents::clear(); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) world.frame(1.f / 60.f);
    }
};

void expectAxes(glm::vec2 got, glm::vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

}  // namespace

TEST_F(JoystickTest, DraggingGivesClampedAxesEveryFrameAndEndsOnRelease) {
    in->pushMouse(0, true, 200, 880);  // the centre
    frame();
    EXPECT_TRUE(stick->isHeld());
    EXPECT_TRUE(moves.empty()) << "centred: nothing to report";

    // Five pixels of a travel of 100 is 0.05, too small to be reported.
    in->pushMouseMove(205, 880);  // inside the dead zone
    frame();
    EXPECT_TRUE(moves.empty());

    in->pushMouseMove(400, 880);  // twice the travel to the right
    frame();
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].name, "ThirdPersonJoyStick");
    expectAxes(moves[0].axes, {1, 0}, "clamped to 1");

    // The pointer does not move during these frames, so the three further events come from holding
    // alone: 1 + 3 = 4.
    frame(3);
    EXPECT_EQ(moves.size(), 4u) << "raised every frame while held off-centre";

    // 30 / 100 = 0.3 across and (880 - 840) / 100 = 0.4 up. Screen y grows downwards, so its sign
    // is turned round.
    in->pushMouseMove(230, 840);  // right 30, up 40 on screen
    frame();
    expectAxes(moves.back().axes, {0.3f, 0.4f}, "direction and size, y up");
    expectAxes(stick->axes(), {0.3f, 0.4f}, "stick state");
    bool handleFound = false;
    for (const UiDrawCommand* c : ui->drawList().allByObject("stick")) {
        // The object's commands are told apart by sprite; the circle is the handle. Its centre
        // must sit under the pointer, since an offset of 50 pixels is within the travel.
        if (c->sprite != "circle") continue;
        handleFound = true;
        EXPECT_NEAR(c->rect.x + c->rect.z / 2, 230.f, 1e-3f);
        EXPECT_NEAR(c->rect.y + c->rect.w / 2, 840.f, 1e-3f);
    }
    EXPECT_TRUE(handleFound);

    in->pushMouseMove(100, 780);  // far up-left: the length is clamped, the direction kept
    frame();
    glm::vec2 a = moves.back().axes;
    EXPECT_NEAR(glm::length(a), 1.f, 1e-4f);
    // The offset of 100 left and 100 up has length 141.4, so it is scaled to about (-0.707,
    // 0.707). Clamping each axis alone would leave (-1, 1) and fail.
    expectAxes(a, glm::normalize(glm::vec2(-1, 1)), "diagonal");

    in->pushMouse(0, false, 100, 780);
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"end:ThirdPersonJoyStick"}));
    EXPECT_FALSE(stick->isHeld());
    EXPECT_EQ(stick->axes(), glm::vec2(0.f));
    size_t count = moves.size();
    frame(3);
    EXPECT_EQ(moves.size(), count) << "no moves after letting go";
}

TEST_F(JoystickTest, ButtonsAndStickWorkWithTwoFingers) {
    in->pushFinger(1, FingerAction::Down, 200, 880);
    in->pushFinger(2, FingerAction::Down, 1720, 880);  // on the fire button
    frame();
    // The stick finger sits at the centre and raises nothing, so the press is the sole event.
    EXPECT_EQ(events, (std::vector<std::string>{"press:Fire"}));
    EXPECT_TRUE(fire->isPressed());
    // 880 - 780 = 100 pixels, exactly the full travel, gives 1 on the y axis.
    in->pushFinger(1, FingerAction::Move, 200, 780);   // stick fully up
    in->pushFinger(2, FingerAction::Move, 1000, 500);  // the fire finger slides off
    frame();
    expectAxes(moves.back().axes, {0, 1}, "up");
    EXPECT_TRUE(fire->isPressed()) << "a button keeps its finger";
    // Lifted far from the button, yet the release still belongs to the control that took the
    // press.
    in->pushFinger(2, FingerAction::Up, 1000, 500);
    frame();
    EXPECT_EQ(events, (std::vector<std::string>{"press:Fire", "release:Fire"}));
    EXPECT_TRUE(stick->isHeld());

    // Disabling a held control lets go of it with its event.
    in->pushFinger(3, FingerAction::Down, 1720, 880);
    frame();
    // One control is disabled as a component, the other through its object. No frame runs before
    // the checks, so both events must be raised inside these calls, in this order.
    fire->setEnabled(false);
    stick->gameObject()->SetActive(false);
    EXPECT_EQ(events.back(), "end:ThirdPersonJoyStick");
    EXPECT_EQ(events[events.size() - 2], "release:Fire");

    // Unsubscribed listeners hear nothing.
    for (int id : subs) EXPECT_TRUE(JoystickEvents::unsubscribe(id));
    EXPECT_EQ(JoystickEvents::subscriberCount(), 0u);
    // Finger 3 was not lifted, so a fresh finger makes the press. The button must track it with
    // nobody listening.
    fire->setEnabled(true);
    size_t n = events.size();
    in->pushFinger(4, FingerAction::Down, 1720, 880);
    frame();
    EXPECT_TRUE(fire->isPressed());
    EXPECT_EQ(events.size(), n);
}
