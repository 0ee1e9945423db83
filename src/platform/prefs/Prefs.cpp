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
    if (!s.flush(std::chrono::seconds(2)))
        Log::warn("settings: " + std::to_string(s.pending()) +
                  " change(s) are still waiting for the settings file");
    s.sync();
}
void Prefs::SyncSoon() {
    store().syncSoon();
}

void Prefs::use(std::unique_ptr<PrefsStore> store) {
    slot() = store ? std::move(store) : makeMemoryPrefsStore();
}

PrefsStore& Prefs::store() {
    std::unique_ptr<PrefsStore>& s = slot();
    if (!s) s = makeMemoryPrefsStore();
    return *s;
}

}  // namespace eng
