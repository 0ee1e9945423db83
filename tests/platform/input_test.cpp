// Input as the game reads it: the mouse plays finger 0, real fingers keep their ids, every
// press and release shows for a whole frame, and keys are read by name.
#include <gtest/gtest.h>

#include <memory>

#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/os/Log.h"
#include "platform/scene/World.h"

using namespace eng;

namespace {

// Owns a World and keeps a raw pointer to the InputModule added to it. Events pushed into the
// module become readable through the static Input calls after the next frame(), so the tests push,
// run a frame, then check.
struct InputTest : ::testing::Test {
    World world;
    InputModule* in = nullptr;
    InputTest() {
        // The height matters to the positions below: pushed y counts down from the top, read y
        // counts up from the bottom, so a pushed 200 reads as 1080 - 200 = 880.
        Input::setScreenSize(1920, 1080);
        in = static_cast<InputModule*>(world.addModule(std::make_unique<InputModule>()));
    }
    void frame() { world.frame(1.f / 60.f); }
    // Searches by finger id, not list position, and gives null when no listed touch has that id.
    static const Touch* finger(int id) {
        for (const Touch& t : Input::touches())
            if (t.fingerId == id) return &t;
        return nullptr;
    }
};

}  // namespace

TEST_F(InputTest, LeftMouseButtonIsFingerZeroThroughItsWholeLife) {
    in->pushMouse(0, true, 100, 200);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 0);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, glm::vec2(100, 880)) << "origin bottom-left, y up";
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 880));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    // A frame without new events: Began and GetMouseButtonDown last one frame, while
    // GetMouseButton stays true as long as the button is held.
    frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));

    // Both moves land in one frame and are merged. From (100, 880) to (150, 1080 - 150 = 930)
    // makes the delta (50, 50).
    in->pushMouseMove(130, 160);
    in->pushMouseMove(150, 150);
    frame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.position, glm::vec2(150, 930));
    EXPECT_EQ(t.deltaPosition, glm::vec2(50, 50)) << "moves of one frame add up";

    // The release carries its own position, so the Ended touch reads x = 160 and not the 150 of
    // the last move.
    in->pushMouse(0, false, 160, 150);
    frame();
    t = Input::GetTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.position, glm::vec2(160, 930));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    // The Ended touch stays listed for one frame and is dropped on the next.
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));

    // The mouse moving with no button held makes no touch; the right button makes none either.
    in->pushMouseMove(10, 10);
    in->pushMouse(1, true, 10, 10);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
}

TEST_F(InputTest, PressAndReleaseInOneFrameShowOnConsecutiveFrames) {
    in->pushMouse(0, true, 10, 10);
    in->pushMouse(0, false, 10, 10);
    // Four button events now wait in the queue. A frame may take just one of them, or a press and
    // its release would cancel out unseen.
    in->pushMouse(0, true, 20, 20);  // a second click queued behind the first
    in->pushMouse(0, false, 20, 20);
    const TouchPhase expected[] = {TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began,
                                   TouchPhase::Ended};
    for (int f = 0; f < 4; ++f) {
        frame();
        ASSERT_EQ(Input::touchCount(), 1) << "frame " << f;
        EXPECT_EQ(Input::GetTouch(0).phase, expected[f]) << "frame " << f;
        EXPECT_EQ(Input::GetMouseButtonDown(0), f % 2 == 0) << "frame " << f;
        EXPECT_EQ(Input::GetMouseButtonUp(0), f % 2 == 1) << "frame " << f;
    }
    // The fifth frame finds the queue empty and removes the touch that ended on the fourth.
    frame();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(in->queuedEvents(), 0u);
}

TEST_F(InputTest, RealFingersKeepTheirIdsAndPhases) {
    // The ids differ from the list positions on purpose: id 3 sits at index 0 and id 7 at index 1.
    in->pushFinger(3, FingerAction::Down, 100, 100);
    in->pushFinger(7, FingerAction::Down, 500, 600);
    frame();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3) << "listed in the order they landed";
    EXPECT_EQ(Input::GetTouch(1).fingerId, 7);
    EXPECT_EQ(finger(7)->position, glm::vec2(500, 480));

    // Events of different fingers share a frame, unlike a press and release of the same finger.
    // Finger 3 is still listed here, as Ended.
    in->pushFinger(7, FingerAction::Move, 520, 600);
    in->pushFinger(3, FingerAction::Up, 100, 100);
    frame();
    EXPECT_EQ(finger(3)->phase, TouchPhase::Ended);
    EXPECT_EQ(finger(7)->phase, TouchPhase::Moved);
    EXPECT_EQ(finger(7)->deltaPosition, glm::vec2(20, 0));

    in->pushFinger(7, FingerAction::Cancel, 520, 600);
    frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(finger(7)->phase, TouchPhase::Canceled);
    frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // A finger and the mouse at once.
    in->pushFinger(1, FingerAction::Down, 10, 10);
    in->pushMouse(0, true, 50, 50);
    frame();
    EXPECT_EQ(Input::touchCount(), 2);
    ASSERT_NE(finger(0), nullptr);
    ASSERT_NE(finger(1), nullptr);
}

TEST_F(InputTest, QuickSecondTapCountsUp) {
    // The press shows on the first frame, where tapCount is read, and the release on the second,
    // so the queue is empty again before the next tap.
    auto tap = [&](float x) {
        in->pushFinger(2, FingerAction::Down, x, 100);
        in->pushFinger(2, FingerAction::Up, x, 100);
        frame();
        int n = finger(2)->tapCount;
        frame();
        return n;
    };
    EXPECT_EQ(tap(100), 1);
    EXPECT_EQ(tap(105), 2);
    EXPECT_EQ(tap(400), 1) << "too far from the last tap";
    // 40 frames are about 0.67 s, longer than the gap allowed between taps, so the same spot
    // counts from 1 again.
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(tap(400), 1) << "too late after the last tap";
}

TEST_F(InputTest, KeysByNameIncludingTheBackKey) {
    in->pushKey("Escape", true);
    frame();
    EXPECT_TRUE(Input::GetKeyDown("Escape"));
    EXPECT_TRUE(Input::GetKeyDown("escape")) << "names are case-insensitive";
    EXPECT_TRUE(Input::GetKey("Escape"));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetKeyDown("Space"));
    frame();
    EXPECT_FALSE(Input::GetKeyDown("Escape"));
    EXPECT_TRUE(Input::GetKey("Escape"));
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_TRUE(Input::anyKey());
    // The release of Escape and the press of r show on the same frame. The release of r has to
    // wait one more frame, because its own press came first.
    in->pushKey("Escape", false);
    in->pushKey("r", true);
    in->pushKey("r", false);
    frame();
    EXPECT_TRUE(Input::GetKeyUp("Escape"));
    EXPECT_FALSE(Input::GetKey("Escape"));
    EXPECT_TRUE(Input::GetKeyDown("R"));
    frame();
    EXPECT_TRUE(Input::GetKeyUp("R"));
    EXPECT_FALSE(Input::GetKeyDown("R"));

    // Quiet mode is for the expected complaint; problemCount still counts it. The count is
    // compared with a reading taken here, so earlier problems don't matter.
    Log::setQuiet(true);
    int before = Log::problemCount();
    EXPECT_FALSE(Input::GetKey("NoSuchKey"));
    EXPECT_FALSE(Input::GetKey("NoSuchKey"));
    EXPECT_EQ(Log::problemCount(), before + 1) << "an unknown name is reported once";
    Touch t = Input::GetTouch(5);
    EXPECT_EQ(t.fingerId, -1) << "out of range reads as no touch";
    Log::setQuiet(false);
}
