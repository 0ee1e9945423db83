/*
 * Passes settings calls to the one PrefsStore held in slot(), which store() fills with an
 * in-memory store on first use. Typed reads go through typed(), so a value of another type reads
 * as missing. PrefsBatch collects changes in its own list, answers reads from that list before the
 * store, and hands the whole list to setMany on Commit.
 */
#include "platform/prefs/Prefs.h"

#include "platform/os/Log.h"
#include "platform/prefs/MemoryPrefsStore.h"

namespace eng {
namespace {
std::unique_ptr<PrefsStore>& slot() {
    static std::unique_ptr<PrefsStore> current;
    return current;
}

std::optional<PrefValue> typed(const std::string& key, PrefValue::Type type) {
    std::optional<PrefValue> v = Prefs::store().get(key);
    // No conversion takes place: an int stored under key makes GetFloat return its default.
    if (v && v->type != type) v.reset();
    return v;
}
}  // namespace

int Prefs::GetInt(const std::string& key, int def) {
    auto v = typed(key, PrefValue::Type::Int);
    return v ? v->i : def;
}

float Prefs::GetFloat(const std::string& key, float def) {
    auto v = typed(key, PrefValue::Type::Float);
    return v ? v->f : def;
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
    auto v = typed(key, PrefValue::Type::String);
    return v ? std::move(v->s) : def;
}

void Prefs::SetInt(const std::string& key, int v) {
    store().set(key, PrefValue::ofInt(v));
}
void Prefs::SetFloat(const std::string& key, float v) {
    store().set(key, PrefValue::ofFloat(v));
}
void Prefs::SetString(const std::string& key, const std::string& v) {
    store().set(key, PrefValue::ofString(v));
}
bool Prefs::HasKey(const std::string& key) {
    return store().get(key).has_value();
}
void Prefs::DeleteKey(const std::string& key) {
    store().remove(key);
}
void Prefs::DeleteAll() {
    store().clear();
}
void Prefs::Save() {
    PrefsStore& s = store();
    // A failed flush is only logged, and sync still runs for what the store has already written.
    if (!s.flush(std::chrono::seconds(2)))
        Log::warn("settings: " + std::to_string(s.pending()) +
                  " change(s) are still waiting for the settings file");
    s.sync();
}
void Prefs::SyncSoon() {
    store().syncSoon();
}

void Prefs::use(std::unique_ptr<PrefsStore> store) {
    // The previous store is destroyed here, so references obtained from store() must not be kept
    // across this call.
    slot() = store ? std::move(store) : makeMemoryPrefsStore();
}

PrefsStore& Prefs::store() {
    std::unique_ptr<PrefsStore>& s = slot();
    if (!s) s = makeMemoryPrefsStore();
    return *s;
}

const PrefValue* PrefsBatch::staged(const std::string& key) const {
    for (const auto& [k, v] : changes_)
        if (k == key) return &v;
    return nullptr;
}

int PrefsBatch::GetInt(const std::string& key, int def) const {
    // A staged value of another type hides the stored one, so the result is def and not the stored
    // int.
    if (const PrefValue* v = staged(key)) return v->type == PrefValue::Type::Int ? v->i : def;
    return Prefs::GetInt(key, def);
}

bool PrefsBatch::HasKey(const std::string& key) const {
    return staged(key) || Prefs::HasKey(key);
}

PrefsBatch& PrefsBatch::stage(const std::string& key, PrefValue v) {
    for (auto& [k, old] : changes_)
        if (k == key) {
            // Overwriting in place keeps one entry per key, which lets staged() stop at its first
            // match.
            old = std::move(v);
            return *this;
        }
    changes_.emplace_back(key, std::move(v));
    return *this;
}

PrefsBatch& PrefsBatch::SetInt(const std::string& key, int v) {
    return stage(key, PrefValue::ofInt(v));
}
PrefsBatch& PrefsBatch::SetFloat(const std::string& key, float v) {
    return stage(key, PrefValue::ofFloat(v));
}
PrefsBatch& PrefsBatch::SetString(const std::string& key, const std::string& v) {
    return stage(key, PrefValue::ofString(v));
}

void PrefsBatch::Commit() {
    // An empty batch leaves the store untouched.
    if (changes_.empty()) return;
    Prefs::store().setMany(changes_);
    // Cleared only after setMany returns, so the batch can be filled and committed again.
    changes_.clear();
}

}  // namespace eng
