/*
 * Converts moments to and from stored text, and gathers settings writes until they are committed.
 * The two readers share one path: fetch the text, parse it, and warn when something is stored but
 * unusable. PrefsChange keeps its pending values in writes_, where getInt looks before it asks the
 * store, so later steps of a change build on earlier ones. Nothing reaches the store until commit
 * is called; a change dropped before that is lost.
 */
#include "rewards/RewardTime.h"

#include "platform/os/Log.h"
#include "platform/prefs/Prefs.h"

namespace dm {
using eng::DateTime;
using eng::Prefs;

namespace moments {

std::string binaryText(const DateTime& t) {
    return std::to_string(t.ToBinary());
}

namespace {

// The text under key, or nullopt when absent; a value of another type is unreadable.
std::optional<std::string> storedText(const std::string& key, bool* unreadable) {
    *unreadable = false;
    // An absent key is the normal first-run case, so it is not flagged and causes no warning.
    if (!Prefs::HasKey(key)) return std::nullopt;
    std::optional<eng::PrefValue> v = Prefs::store().get(key);
    if (!v || v->type != eng::PrefValue::Type::String) {
        *unreadable = true;
        return std::nullopt;
    }
    return v->s;
}

void warnUnreadable(const std::string& key, const std::string& text) {
    // At most the first 40 characters are quoted, so a long damaged value cannot flood the log.
    eng::Log::warn("stored moment " + key + " (\"" + text.substr(0, 40) +
                   "\") cannot be read; it counts as never collected");
}

}  // namespace

std::optional<DateTime> readBinary(const std::string& key) {
    bool bad = false;
    std::optional<std::string> s = storedText(key, &bad);
    if (!s) {
        if (bad) warnUnreadable(key, "not a text");
        return std::nullopt;
    }
    std::optional<int64_t> n = DateTime::parseInt64(*s);
    // Text that is no number and a number that is no valid moment both leave t empty and share the
    // warning below.
    std::optional<DateTime> t = n ? DateTime::TryFromBinary(*n) : std::nullopt;
    if (!t) warnUnreadable(key, *s);
    return t;
}

std::string generalText(const DateTime& t) {
    return t.ToString();
}

std::optional<DateTime> readGeneral(const std::string& key) {
    bool bad = false;
    std::optional<std::string> s = storedText(key, &bad);
    if (!s) {
        if (bad) warnUnreadable(key, "not a text");
        return std::nullopt;
    }
    std::optional<DateTime> t = DateTime::TryParse(*s);
    if (!t) warnUnreadable(key, *s);
    return t;
}

}  // namespace moments

int PrefsChange::getInt(const std::string& key, int def) const {
    // A pending value hides the stored one. If it is not an int the answer is def, even when the
    // store holds an int under that key.
    for (auto it = writes_.rbegin(); it != writes_.rend(); ++it)
        if (it->first == key)
            return it->second.type == eng::PrefValue::Type::Int ? it->second.i : def;
    return Prefs::GetInt(key, def);
}

PrefsChange& PrefsChange::put(const std::string& key, eng::PrefValue v) {
    // Overwriting in place keeps one entry per key, so the batch handed to the store never holds
    // two values for the same key.
    for (auto& w : writes_)
        if (w.first == key) {
            w.second = std::move(v);
            return *this;
        }
    writes_.emplace_back(key, std::move(v));
    return *this;
}

PrefsChange& PrefsChange::setInt(const std::string& key, int v) {
    return put(key, eng::PrefValue::ofInt(v));
}

PrefsChange& PrefsChange::addInt(const std::string& key, int n, int def) {
    // Calls add up within one change: with 50 stored, adding 100 twice leaves 250 pending.
    return setInt(key, getInt(key, def) + n);
}

PrefsChange& PrefsChange::setFloat(const std::string& key, float v) {
    return put(key, eng::PrefValue::ofFloat(v));
}

PrefsChange& PrefsChange::setString(const std::string& key, const std::string& v) {
    return put(key, eng::PrefValue::ofString(v));
}

void PrefsChange::commit() {
    // One write of the store: after a crash at any moment all of it is kept or none.
    if (!writes_.empty()) Prefs::store().setMany(writes_);
    // Emptied so that the object can be reused and a second commit does not write the same values
    // again.
    writes_.clear();
}

}  // namespace dm
