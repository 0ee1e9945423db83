#include "platform/prefs/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "platform/prefs/MemoryPrefsStore.h"

namespace eng {
namespace {

// One row per key. type: 0 int, 1 float, 2 string. A float is kept exactly as its bit pattern in
// ival (NaN and -0 survive, REAL would lose them) with a readable copy in fval.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "ival INTEGER, fval REAL, sval TEXT)";
constexpr const char* kSelectAll = "SELECT key, type, ival, fval, sval FROM prefs";
constexpr const char* kUpsert =
    "INSERT OR REPLACE INTO prefs(key, type, ival, fval, sval) VALUES(?1, ?2, ?3, ?4, ?5)";
constexpr const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

enum class Failure {
    None,      // opened fine
    Corrupt,   // the file's content is unusable: move it aside and start over
    Unusable,  // the file cannot be written here (permissions, locks, disk): leave it alone
};

// A prepared statement that finalizes itself.
struct Statement {
    sqlite3_stmt* p = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(p); }
};

Failure classify(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Failure::Corrupt
                                                                 : Failure::Unusable;
}

std::string errorText(sqlite3* db, int rc) {
    return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

std::string columnText(sqlite3_stmt* st, int col) {
    const unsigned char* p = sqlite3_column_text(st, col);
    return p ? std::string(reinterpret_cast<const char*>(p), size_t(sqlite3_column_bytes(st, col)))
             : std::string();
}

// Reads one row of kSelectAll; false when its type is not one we know.
bool decodeRow(sqlite3_stmt* st, std::string* key, PrefValue* v) {
    *key = columnText(st, 0);
    switch (sqlite3_column_int(st, 1)) {
        case 0: {
            const sqlite3_int64 n = sqlite3_column_int64(st, 2);
            if (n < INT32_MIN || n > INT32_MAX) return false;
            *v = PrefValue::ofInt(int(n));
            return true;
        }
        case 1: {
            if (sqlite3_column_type(st, 2) == SQLITE_NULL) {
                *v = PrefValue::ofFloat(float(sqlite3_column_double(st, 3)));
            } else {
                const auto bits = std::uint32_t(sqlite3_column_int64(st, 2));
                float f;
                std::memcpy(&f, &bits, sizeof f);
                *v = PrefValue::ofFloat(f);
            }
            return true;
        }
        case 2:
            *v = PrefValue::ofString(columnText(st, 4));
            return true;
        default:
            return false;
    }
}

// Reads every row into out; returns the SQLite result and counts rows of unknown type.
int loadRows(sqlite3* db, std::map<std::string, PrefValue>* out, int* skipped) {
    Statement st;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &st.p, nullptr);
    if (rc != SQLITE_OK) return rc;
    std::map<std::string, PrefValue> rows;
    *skipped = 0;
    std::string key;
    PrefValue v;
    while ((rc = sqlite3_step(st.p)) == SQLITE_ROW) {
        if (decodeRow(st.p, &key, &v))
            rows[key] = v;
        else
            ++*skipped;
    }
    if (rc != SQLITE_DONE) return rc;
    *out = std::move(rows);
    return SQLITE_OK;
}

// Runs a statement that returns one text row (a pragma); empty on error, rc set.
std::string singleText(sqlite3* db, const char* sql, int* rc) {
    Statement st;
    *rc = sqlite3_prepare_v2(db, sql, -1, &st.p, nullptr);
    if (*rc != SQLITE_OK) return {};
    *rc = sqlite3_step(st.p);
    if (*rc != SQLITE_ROW) return {};
    std::string text = columnText(st.p, 0);
    *rc = SQLITE_OK;
    return text;
}

// Runs an integrity pragma; empty when the file is sound, otherwise the first complaint.
std::string checkIntegrity(sqlite3* db, const char* pragma, int* rc) {
    Statement st;
    *rc = sqlite3_prepare_v2(db, pragma, -1, &st.p, nullptr);
    if (*rc != SQLITE_OK) return errorText(db, *rc);
    std::vector<std::string> rows;
    while ((*rc = sqlite3_step(st.p)) == SQLITE_ROW) rows.push_back(columnText(st.p, 0));
    if (*rc != SQLITE_DONE) return errorText(db, *rc);
    *rc = SQLITE_OK;
    if (rows.size() == 1 && rows[0] == "ok") return {};
    return rows.empty() ? "no result from the integrity check" : rows[0];
}

bool exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() !=
           std::filesystem::file_type::not_found;
}

std::string timestamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Renames path (with its -wal and -shm files) to a free "<path>.corrupt-<time>[-n]" name.
bool moveAside(const std::string& path, std::string* movedTo, std::string* error) {
    const std::string base = path + ".corrupt-" + timestamp();
    std::string target = base;
    for (int n = 2; exists(target) || exists(target + "-wal") || exists(target + "-shm"); ++n)
        target = base + "-" + std::to_string(n);
    // The log files go first: a fresh database must never pick up the old file's log.
    std::vector<std::string> moved;
    for (const char* suffix : {"-wal", "-shm", ""}) {
        const std::string from = path + suffix;
        if (*suffix && !exists(from)) continue;
        if (std::rename(from.c_str(), (target + suffix).c_str()) != 0) {
            *error = std::strerror(errno);
            for (const std::string& s : moved)
                std::rename((target + s).c_str(), (path + s).c_str());
            return false;
        }
        moved.push_back(suffix);
    }
    *movedTo = target;
    return true;
}

// "file:" URI for path, escaping the characters URIs give a meaning to.
std::string fileUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", unsigned(static_cast<unsigned char>(c)));
            uri += buf;
        } else {
            uri += c;
        }
    }
    return uri;
}

// Best effort: the values of the file at path read without writing anything, for a session that
// cannot save. Empty when the file is missing or unreadable.
std::map<std::string, PrefValue> readOnlyValues(const std::string& path) {
    std::map<std::string, PrefValue> values;
    if (!exists(path)) return values;
    // Without a -wal file everything is in the main file and an immutable open reads it without
    // creating -wal/-shm files; with one, a read-only open picks up what the log holds.
    const std::string immutable = fileUri(path) + "?immutable=1";
    const std::string readOnly = fileUri(path) + "?mode=ro";
    const bool hasLog = exists(path + "-wal");
    for (const std::string& name : {hasLog ? readOnly : immutable, hasLog ? immutable : readOnly}) {
        sqlite3* db = nullptr;
        int rc =
            sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        int skipped = 0;
        if (rc == SQLITE_OK) rc = loadRows(db, &values, &skipped);
        sqlite3_close(db);
        if (rc == SQLITE_OK) break;
    }
    return values;
}

class SqlitePrefsStore : public PrefsStore {
  public:
    // Opens the file at path; null on failure, with why and what kind of failure it was.
    static std::unique_ptr<SqlitePrefsStore> open(const std::string& path, Failure* failure,
                                                  std::string* message);
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;
    // Closes the file (the log is folded into it).
    ~SqlitePrefsStore() override;

    // The cached value under key.
    std::optional<PrefValue> get(const std::string& key) const override;
    // Writes key to the file, then to the cache.
    void set(const std::string& key, const PrefValue& v) override;
    // Deletes key from the file, then from the cache; true when it existed.
    bool remove(const std::string& key) override;
    // Deletes every key from the file, then from the cache.
    void clear() override;
    // The cached keys and values, sorted by key.
    std::vector<std::pair<std::string, PrefValue>> all() const override;

  private:
    explicit SqlitePrefsStore(std::string path) : path_(std::move(path)) {}
    // Steps a write statement and resets it; on failure logs it and re-reads the cache.
    bool write(sqlite3_stmt* st, const std::string& what);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::map<std::string, PrefValue> cache_;
};

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::open(const std::string& path, Failure* failure,
                                                         std::string* message) {
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path));
    *failure = Failure::None;
    message->clear();
    auto fail = [&](Failure f, std::string why) {
        *failure = f;
        *message = std::move(why);
        return nullptr;
    };

    int rc = sqlite3_open_v2(path.c_str(), &store->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                             nullptr);
    sqlite3* db = store->db_;
    if (rc != SQLITE_OK) return fail(classify(rc), "cannot open it: " + errorText(db, rc));
    // SQLite quietly opens a write-protected file for reading only.
    if (sqlite3_db_readonly(db, "main") == 1)
        return fail(Failure::Unusable, "it is write-protected");
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // Until the file is known good, closing must not fold a log into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string problem = checkIntegrity(db, "PRAGMA quick_check", &rc);
    if (rc != SQLITE_OK) return fail(classify(rc), "cannot read it: " + problem);
    if (!problem.empty()) return fail(Failure::Corrupt, "it is damaged: " + problem);

    const std::string mode = singleText(db, "PRAGMA journal_mode=WAL", &rc);
    if (rc != SQLITE_OK) return fail(classify(rc), "cannot write it: " + errorText(db, rc));
    if (mode != "wal")
        return fail(Failure::Unusable, "cannot switch it to WAL mode (" + mode + ")");
    rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(classify(rc), "cannot set it up: " + errorText(db, rc));

    rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_ERROR)  // a table or view of that name that is not ours
        return fail(Failure::Corrupt, "it holds a foreign table: " + errorText(db, rc));
    if (rc != SQLITE_OK) return fail(classify(rc), "cannot set it up: " + errorText(db, rc));
    int pk = 0;
    const std::string keyPk =
        singleText(db, "SELECT pk FROM pragma_table_info('prefs') WHERE name = 'key'", &rc);
    if (rc == SQLITE_OK) pk = std::atoi(keyPk.c_str());
    if (rc != SQLITE_OK || pk != 1)
        return fail(Failure::Corrupt, "its settings table has an unexpected layout");
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {kUpsert, &store->upsert_}, {kDelete, &store->delete_}, {kDeleteAll, &store->deleteAll_}};
    for (const auto& [sql, slot] : statements) {
        rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
        if (rc != SQLITE_OK)
            return fail((rc & 0xff) == SQLITE_ERROR ? Failure::Corrupt : classify(rc),
                        "its settings table has an unexpected layout: " + errorText(db, rc));
    }

    int skipped = 0;
    rc = loadRows(db, &store->cache_, &skipped);
    if (rc != SQLITE_OK)
        return fail((rc & 0xff) == SQLITE_ERROR ? Failure::Corrupt : classify(rc),
                    "cannot read its settings: " + errorText(db, rc));
    if (skipped > 0)
        *message = std::to_string(skipped) + " stored value(s) of an unknown type were ignored";
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    Log::info("settings: opened " + path + " (" + std::to_string(store->cache_.size()) + " keys)");
    return store;
}

SqlitePrefsStore::~SqlitePrefsStore() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(deleteAll_);
    sqlite3_close(db_);
}

std::optional<PrefValue> SqlitePrefsStore::get(const std::string& key) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return it->second;
}

bool SqlitePrefsStore::write(sqlite3_stmt* st, const std::string& what) {
    const int rc = sqlite3_step(st);
    const std::string error = rc == SQLITE_DONE ? std::string() : errorText(db_, rc);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc == SQLITE_DONE) return true;
    Log::warn("settings: could not " + what + " in " + path_ + ": " + error);
    // The statement was rolled back; make sure the cache shows what the file holds.
    int skipped = 0;
    loadRows(db_, &cache_, &skipped);
    return false;
}

void SqlitePrefsStore::set(const std::string& key, const PrefValue& v) {
    sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    switch (v.type) {
        case PrefValue::Type::Int:
            sqlite3_bind_int(upsert_, 2, 0);
            sqlite3_bind_int(upsert_, 3, v.i);
            break;
        case PrefValue::Type::Float: {
            std::uint32_t bits;
            std::memcpy(&bits, &v.f, sizeof bits);
            sqlite3_bind_int(upsert_, 2, 1);
            sqlite3_bind_int64(upsert_, 3, bits);
            sqlite3_bind_double(upsert_, 4, v.f);
            break;
        }
        case PrefValue::Type::String:
            sqlite3_bind_int(upsert_, 2, 2);
            sqlite3_bind_text(upsert_, 5, v.s.data(), int(v.s.size()), SQLITE_STATIC);
            break;
    }
    if (write(upsert_, "save \"" + key + "\"")) cache_[key] = v;
}

bool SqlitePrefsStore::remove(const std::string& key) {
    sqlite3_bind_text(delete_, 1, key.data(), int(key.size()), SQLITE_STATIC);
    if (!write(delete_, "delete \"" + key + "\"")) return false;
    cache_.erase(key);
    return sqlite3_changes(db_) > 0;
}

void SqlitePrefsStore::clear() {
    if (write(deleteAll_, "delete all settings")) cache_.clear();
}

std::vector<std::pair<std::string, PrefValue>> SqlitePrefsStore::all() const {
    return {cache_.begin(), cache_.end()};
}

}  // namespace

PrefsOpenResult openSqlitePrefsStore(const std::string& path) {
    PrefsOpenResult out;
    auto warn = [&](const std::string& what) {
        out.warning = "settings file " + path + ": " + what;
        Log::warn(out.warning);
    };
    // Nothing on disk is touched from here on; the session keeps what could be read.
    auto inMemory = [&](const std::string& why, const std::string& readFrom) {
        auto memory = std::make_unique<MemoryPrefsStore>();
        if (!readFrom.empty())
            for (const auto& [key, value] : readOnlyValues(readFrom)) memory->set(key, value);
        out.store = std::move(memory);
        warn(why + "; settings are kept in memory for this session and will not be saved");
        return std::move(out);
    };

    const std::string folder = std::filesystem::path(path).parent_path().string();
    std::string error;
    if (!folder.empty() && !ensureDir(folder, &error))
        return inMemory("cannot create its folder: " + error, {});

    Failure failure = Failure::None;
    std::string message;
    if (auto store = SqlitePrefsStore::open(path, &failure, &message)) {
        out.store = std::move(store);
        if (!message.empty()) warn(message);
        return out;
    }
    if (failure == Failure::Unusable) return inMemory(message, path);

    std::string movedTo;
    if (!moveAside(path, &movedTo, &error))
        return inMemory(message + "; could not move it aside: " + error, {});
    out.movedTo = movedTo;
    const std::string why = message;
    auto fresh = SqlitePrefsStore::open(path, &failure, &message);
    if (!fresh)
        return inMemory(
            why + "; moved it to " + movedTo + " but cannot start a new one: " + message, {});
    out.store = std::move(fresh);
    warn(why + "; moved it to " + movedTo + " and started with empty settings");
    return out;
}

std::string checkSqlitePrefsFile(const std::string& path) {
    if (!exists(path)) return "no such file";
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string problem =
        rc == SQLITE_OK ? checkIntegrity(db, "PRAGMA integrity_check", &rc) : errorText(db, rc);
    sqlite3_close(db);
    return problem;
}

}  // namespace eng
