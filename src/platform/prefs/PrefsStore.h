#pragma once
// The interface every settings store implements: typed values under string keys.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/prefs/PrefValue.h"

namespace eng {

class PrefsStore {
  public:
    virtual ~PrefsStore() = default;

    // The value under key, or nothing when the key is not set.
    virtual std::optional<PrefValue> get(const std::string& key) const = 0;
    // Stores v under key, replacing any value of any type; committed before it returns.
    virtual void set(const std::string& key, const PrefValue& v) = 0;
    // Deletes key; true when it existed.
    virtual bool remove(const std::string& key) = 0;
    // Deletes every key.
    virtual void clear() = 0;
    // Every key and value, sorted by key (byte order).
    virtual std::vector<std::pair<std::string, PrefValue>> all() const = 0;
};

}  // namespace eng
