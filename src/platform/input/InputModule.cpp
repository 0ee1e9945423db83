/*
 * Queues raw input as it arrives and releases it into the shared input state one step per frame.
 * The push methods convert positions to a bottom-left origin and append to a queue per finger,
 * button or key. beginFrame then takes at most one press or release from each queue, updates touch
 * phases and discards the emptied queues. The left mouse button feeds both its own queue and
 * finger 0, so touch code also works with a mouse.
 */
#include "platform/input/InputModule.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/os/Log.h"

namespace eng {
namespace {
// A second tap within this time and distance of the last one counts up the tap count.
constexpr double kMultiTapSeconds = 0.5;
constexpr float kMultiTapPixels = 40.f;

// Applies at most one change of a button from its queue.
void applyButton(detail::ButtonState& s, std::deque<bool>& q) {
    // The edge flags last one frame, so they are cleared even when nothing is queued. With held
    // false and a queue of true, true, false, this frame reports down and the next skips the
    // repeat and reports up.
    s.down = s.up = false;
    while (!q.empty() && q.front() == s.held) q.pop_front();  // repeats change nothing
    if (q.empty()) return;
    s.held = q.front();
    q.pop_front();
    s.down = s.held;
    s.up = !s.held;
}
}  // namespace

InputModule::InputModule() {
    Input::reset();
}

InputModule::~InputModule() {
    Input::reset();
}

InputModule* InputModule::find() {
    // Checks for a world first, so it can be called when none has been created.
    return World::exists() ? World::current().module<InputModule>() : nullptr;
}

glm::vec2 InputModule::toBottomLeft(float x, float y) const {
    // With a screen height of 1080, y = 80 becomes 1000. The height in force when the event is
    // pushed counts; a later resize does not convert queued positions again.
    return {x, float(Input::screenHeight()) - y};
}

void InputModule::pushMouse(int button, bool down, float x, float y) {
    if (button < 0 || button > 2) {
        Log::warn("input: ignoring mouse button " + std::to_string(button));
        return;
    }
    mousePos_ = toBottomLeft(x, y);
    mouse_[button].push_back(down);
    // The same press also becomes a landing or lift of finger 0, queued separately from the
    // button.
    if (button == 0)
        fingers_[0].push_back({down ? FingerAction::Down : FingerAction::Up, mousePos_});
}

void InputModule::pushMouseMove(float x, float y) {
    mousePos_ = toBottomLeft(x, y);
    // Queued even with no button held; applyFinger drops moves that come before a landing, so
    // hovering creates no touch.
    fingers_[0].push_back({FingerAction::Move, mousePos_});
}

void InputModule::pushFinger(int id, FingerAction action, float x, float y) {
    fingers_[id].push_back({action, toBottomLeft(x, y)});
}

void InputModule::pushKey(const std::string& name, bool down) {
    std::string k = detail::canonicalKey(name);
    if (k.empty()) {
        Log::warn("input: ignoring a key event without a name");
        return;
    }
    keys_[k].push_back(down);
}

// A left button press counts twice, once as a button and once as finger 0.
size_t InputModule::queuedEvents() const {
    size_t n = 0;
    for (const auto& [id, q] : fingers_) n += q.size();
    for (const auto& q : mouse_) n += q.size();
    for (const auto& [k, q] : keys_) n += q.size();
    return n;
}

// Advances one finger by one frame. A finger that is not down needs a landing to begin a touch;
// one that is down absorbs moves up to its next lift or cancel. Whatever follows stays queued, so
// down, up, down takes three frames: Began, Ended, Began.
void InputModule::applyFinger(int id, std::deque<FingerEvent>& q, double now, float dt) {
    auto& touches = detail::inputState().touches;
    auto it = std::find_if(touches.begin(), touches.end(),
                           [id](const Touch& t) { return t.fingerId == id; });
    if (it == touches.end()) {
        // Not down: wait for a landing; anything before it means nothing.
        while (!q.empty() && q.front().action != FingerAction::Down) q.pop_front();
        if (q.empty()) return;
        Touch t;
        t.fingerId = id;
        t.position = q.front().pos;
        t.phase = TouchPhase::Began;
        t.deltaTime = dt;
        q.pop_front();
        // Moves right after the landing are folded into the starting position, but a lift is left
        // for the next frame so that Began is always seen.
        while (!q.empty() && q.front().action == FingerAction::Move) {
            t.position = q.front().pos;
            q.pop_front();
        }
        TapMemory& m = taps_[id];
        // Compared with the previous tap, not the first of the series: taps at 0.0, 0.4 and 0.8
        // seconds in one place count 1, 2, 3. The initial time of -1e9 makes a finger's first tap
        // count 1.
        bool again =
            now - m.time <= kMultiTapSeconds && glm::length(t.position - m.pos) <= kMultiTapPixels;
        m.count = again ? m.count + 1 : 1;
        m.time = now;
        m.pos = t.position;
        t.tapCount = m.count;
        touches.push_back(t);
        return;
    }
    Touch& t = *it;
    glm::vec2 before = t.position;
    t.phase = TouchPhase::Stationary;
    t.deltaTime = dt;
    // Moves (and a stray second landing) update the position until a lift.
    while (!q.empty() &&
           (q.front().action == FingerAction::Move || q.front().action == FingerAction::Down)) {
        t.position = q.front().pos;
        q.pop_front();
    }
    // The loop above stops only at a lift or cancel, so whatever is in front here ends the touch.
    if (!q.empty()) {
        t.position = q.front().pos;
        t.phase = q.front().action == FingerAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
        q.pop_front();
    } else if (t.position != before) {
        // Compares net movement: a finger that moves away and returns to the same point within a
        // frame stays Stationary.
        t.phase = TouchPhase::Moved;
    }
    t.deltaPosition = t.position - before;
}

void InputModule::beginFrame() {
    auto& s = detail::inputState();
    const double now = World::current().time().unscaledTime;
    const float dt = World::current().time().unscaledDeltaTime;

    s.appliedFrame = World::current().time().frameCount;
    // This is the newest pushed position, while presses are spread over frames. After a quick
    // click and move, the button can still show as held with the pointer already further on.
    s.mouseBL = mousePos_;
    s.anyKeyDown = false;
    for (int b = 0; b < 3; ++b) {
        applyButton(s.mouse[b], mouse_[b]);
        s.anyKeyDown = s.anyKeyDown || s.mouse[b].down;
    }
    for (auto& [k, q] : keys_) applyButton(s.keys[k], q);
    for (auto& [k, st] : s.keys) {
        // Keys with a queue had their edges refreshed by applyButton; the rest are cleared here,
        // or last frame's down would be reported again.
        if (!keys_.count(k)) st.down = st.up = false;
        s.anyKeyDown = s.anyKeyDown || st.down;
    }

    // Touches that ended last frame are gone now.
    std::erase_if(s.touches, [](const Touch& t) {
        // Must precede applyFinger: an ended touch still in the list would make a new landing of
        // the same finger look like a move.
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (auto& [id, q] : fingers_) applyFinger(id, q, now, dt);
    // Held fingers without events stay on screen, stationary.
    for (Touch& t : s.touches) {
        auto q = fingers_.find(t.fingerId);
        if (q == fingers_.end()) {
            t.phase = TouchPhase::Stationary;
            t.deltaPosition = glm::vec2(0.f);
            t.deltaTime = dt;
        }
    }
    // Has to come last. The loops above take a missing queue to mean no events this frame, so
    // erasing sooner would turn a fresh Began into Stationary and wipe new key edges.
    std::erase_if(fingers_, [](const auto& kv) { return kv.second.empty(); });
    std::erase_if(keys_, [](const auto& kv) { return kv.second.empty(); });
}

}  // namespace eng
