#pragma once
// The interface every settings store implements: typed values under string keys.
#include <chrono>
#include <cstddef>
#include <cstdint>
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
    // Stores v under key, replacing any value of any type. Reads see it at once; a file store
    // has committed it when this returns, or queued it when the file is locked (see pending()).
    virtual void set(const std::string& key, const PrefValue& v) = 0;
    // Stores every change together: a file store records them as one write and commits them in
    // one transaction, so after a crash at any moment either all of them are kept or none.
    // Reads see them at once. A later key in the list wins over an earlier one.
    virtual void setMany(const std::vector<std::pair<std::string, PrefValue>>& changes) {
        for (const auto& [key, v] : changes) set(key, v);
    }
    // Deletes key; true when it existed.
    virtual bool remove(const std::string& key) = 0;
    // Deletes every key.
    virtual void clear() = 0;
    // Every key and value, sorted by key (byte order).
    virtual std::vector<std::pair<std::string, PrefValue>> all() const = 0;

    // False when nothing is kept past this session (an in-memory store).
    virtual bool persistent() const { return false; }
    // Writes that are held in memory because the file could not take them yet; they are retried
    // in the background without blocking the caller.
    virtual std::size_t pending() const { return 0; }
    // Commits the queued writes, retrying for up to wait while the file is locked; true when
    // none are left, otherwise why (when why is given).
    virtual bool flush(std::chrono::milliseconds /*wait*/, std::string* /*why*/ = nullptr) {
        return true;
    }
    // Forces every committed write to disk now, so it survives a power cut; true on success.
    virtual bool sync() { return true; }
    // Asks for a sync as soon as possible without waiting for it.
    virtual void syncSoon() {}
    // How many syncs have completed (to observe the background sync).
    virtual std::uint64_t syncCount() const { return 0; }
};

}  // namespace eng
