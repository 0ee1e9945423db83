#pragma once
// A settings store that lives only in memory (tests, and the fallback when no file can be used).
#include <map>
#include <memory>

#include "platform/prefs/PrefsStore.h"

namespace eng {

class MemoryPrefsStore : public PrefsStore {
  public:
    // The value under key, or nothing when the key is not set.
    std::optional<PrefValue> get(const std::string& key) const override;
    // Stores v under key, replacing any previous value.
    void set(const std::string& key, const PrefValue& v) override;
    // Deletes key; true when it existed.
    bool remove(const std::string& key) override;
    // Deletes every key.
    void clear() override;
    // Every key and value, sorted by key.
    std::vector<std::pair<std::string, PrefValue>> all() const override;

  private:
    std::map<std::string, PrefValue> values_;
};

// A new, empty in-memory store.
std::unique_ptr<PrefsStore> makeMemoryPrefsStore();

}  // namespace eng
