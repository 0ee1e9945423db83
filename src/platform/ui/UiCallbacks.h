#pragma once
// A list of call-backs with ids, safe to change while it is being called: a call-back removed
// during a call is not called afterwards, one added during a call waits for the next.
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class UiCallbacks {
  public:
    // The call-back type.
    using Fn = std::function<void(Args...)>;

    // Adds a call-back; returns its id (never 0).
    int add(Fn fn) {
        int id = next_++;
        fns_.emplace_back(id, std::move(fn));
        return id;
    }
    // Removes the call-back with that id; false when there is none.
    bool remove(int id) {
        for (auto it = fns_.begin(); it != fns_.end(); ++it) {
            if (it->first == id) {
                fns_.erase(it);
                return true;
            }
        }
        return false;
    }
    // Removes every call-back.
    void clear() { fns_.clear(); }
    // Number of call-backs.
    size_t size() const { return fns_.size(); }
    // True when there is none.
    bool empty() const { return fns_.empty(); }
    // Calls every call-back present when the call started, in the order they were added.
    void invoke(Args... args) const {
        std::vector<int> ids;
        ids.reserve(fns_.size());
        for (const auto& f : fns_) ids.push_back(f.first);
        for (int id : ids) {
            for (const auto& f : fns_) {
                if (f.first != id) continue;
                Fn copy = f.second;  // the call may remove itself
                if (copy) copy(args...);
                break;
            }
        }
    }

  private:
    std::vector<std::pair<int, Fn>> fns_;
    int next_ = 1;
};

}  // namespace eng
