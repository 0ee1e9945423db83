/*
 * Keeps one shared hub of four listener lists and hands out ids that are unique across them. Each
 * subscribe call adds to its list, and remember stores the list's own id beside a list number.
 * unsubscribe uses that pair to route the removal, while the raise calls go straight to their
 * list.
 */
#include "platform/kits/JoystickEvents.h"

#include "platform/ui/UiCallbacks.h"

namespace eng {
namespace {
struct Hub {
    UiCallbacks<const std::string&, float, float> move;
    UiCallbacks<const std::string&> moveEnd, press, release;
    int next = 1;
    // Our own ids, unique over the four lists: id -> (list, list id).
    std::vector<std::pair<int, std::pair<int, int>>> ids;
};
Hub& hub() {
    // Built on first use, so a subscription made during static initialisation finds it ready.
    static Hub h;
    return h;
}
// list is 0 for move, 1 for move end, 2 for press and 3 for release; the switch in unsubscribe
// relies on the same numbers.
int remember(int list, int inner) {
    Hub& h = hub();
    int id = h.next++;
    h.ids.push_back({id, {list, inner}});
    return id;
}
}  // namespace

int JoystickEvents::subscribeMove(MoveFn fn) {
    return remember(0, hub().move.add(std::move(fn)));
}
int JoystickEvents::subscribeMoveEnd(NameFn fn) {
    return remember(1, hub().moveEnd.add(std::move(fn)));
}
int JoystickEvents::subscribePress(NameFn fn) {
    return remember(2, hub().press.add(std::move(fn)));
}
int JoystickEvents::subscribeRelease(NameFn fn) {
    return remember(3, hub().release.add(std::move(fn)));
}

bool JoystickEvents::unsubscribe(int id) {
    Hub& h = hub();
    for (auto it = h.ids.begin(); it != h.ids.end(); ++it) {
        if (it->first != id) continue;
        auto [list, inner] = it->second;
        // list and inner are copies, so they stay valid after the entry is erased.
        h.ids.erase(it);
        switch (list) {
            case 0:
                return h.move.remove(inner);
            case 1:
                return h.moveEnd.remove(inner);
            case 2:
                return h.press.remove(inner);
            default:
                return h.release.remove(inner);
        }
    }
    return false;
}

void JoystickEvents::clear() {
    Hub& h = hub();
    h.move.clear();
    h.moveEnd.clear();
    h.press.clear();
    h.release.clear();
    // next is not reset, so an id kept from before the clear does not match a later subscription.
    h.ids.clear();
}

size_t JoystickEvents::subscriberCount() {
    return hub().ids.size();
}

void JoystickEvents::raiseMove(const std::string& name, float x, float y) {
    hub().move.invoke(name, x, y);
}
void JoystickEvents::raiseMoveEnd(const std::string& name) {
    hub().moveEnd.invoke(name);
}
void JoystickEvents::raisePress(const std::string& name) {
    hub().press.invoke(name);
}
void JoystickEvents::raiseRelease(const std::string& name) {
    hub().release.invoke(name);
}

}  // namespace eng
