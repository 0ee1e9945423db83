/*
 * Keeps settings in a map sorted by key, handing out copies, so callers cannot change a stored
 * value except through set.
 */
#include "platform/prefs/MemoryPrefsStore.h"

namespace eng {

std::optional<PrefValue> MemoryPrefsStore::get(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemoryPrefsStore::set(const std::string& key, const PrefValue& v) {
    values_[key] = v;
}

bool MemoryPrefsStore::remove(const std::string& key) {
    // The map holds a key at most once, so erase returns 0 or 1.
    return values_.erase(key) > 0;
}

void MemoryPrefsStore::clear() {
    values_.clear();
}

std::vector<std::pair<std::string, PrefValue>> MemoryPrefsStore::all() const {
    return {values_.begin(), values_.end()};
}

std::unique_ptr<PrefsStore> makeMemoryPrefsStore() {
    return std::make_unique<MemoryPrefsStore>();
}

}  // namespace eng
