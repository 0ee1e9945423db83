#pragma once
// The joystick kit's static events: every virtual joystick and button raises them with its
// name, and game components subscribe while they are enabled.
#include <functional>
#include <string>

namespace eng {

class JoystickEvents {
  public:
    // Listener of joystick moves: name and axes.
    using MoveFn = std::function<void(const std::string& name, float x, float y)>;
    // Listener of events that carry a name only.
    using NameFn = std::function<void(const std::string& name)>;

    // A joystick is held off-centre (every frame): name and axes -1..1.
    static int subscribeMove(MoveFn fn);
    // A joystick was let go.
    static int subscribeMoveEnd(NameFn fn);
    // A virtual button went down.
    static int subscribePress(NameFn fn);
    // A virtual button came up.
    static int subscribeRelease(NameFn fn);
    // Removes a subscription of any kind; false when the id is unknown.
    static bool unsubscribe(int id);
    // Removes every subscription.
    static void clear();
    // Number of subscriptions of all kinds.
    static size_t subscriberCount();

    // Raise the events (the joysticks and buttons do).
    static void raiseMove(const std::string& name, float x, float y);
    static void raiseMoveEnd(const std::string& name);
    static void raisePress(const std::string& name);
    static void raiseRelease(const std::string& name);
};

}  // namespace eng
