#include "platform/prefs/SqlitePrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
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
    for (int n = 2; exists(target) || exists(target + "-wal") || exists(target + "-shm") ||
                    exists(target + "-pending");
         ++n)
        target = base + "-" + std::to_string(n);
    // The log files go first: a fresh database must never pick up the old file's log.
    std::vector<std::string> moved;
    for (const char* suffix : {"-wal", "-shm", "-pending", ""}) {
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

// What stands at path when it is something other than a regular file ("a named pipe"); empty
// when it is a regular file or nothing is there. Only looks, never opens: opening a named pipe
// for reading would wait for a writer forever.
std::string notRegularFile(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISFIFO(st.st_mode)) return "a named pipe";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    return "not a regular file";
}

// The first of the settings file and its log files that is not a regular file, described.
std::string notRegularStore(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm", "-pending"}) {
        const std::string what = notRegularFile(path + suffix);
        if (!what.empty())
            return std::string(*suffix ? "its " + std::string(suffix + 1) + " file" : "it") +
                   " is " + what + ", not a settings file";
    }
    return {};
}

// Forces the folder's entries (a newly made file) to disk.
void syncFolder(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Best effort: the values of the file at path read without writing anything, for a session that
// cannot save. Empty when the file is missing or unreadable.
std::map<std::string, PrefValue> readOnlyValues(const std::string& path) {
    std::map<std::string, PrefValue> values;
    if (!exists(path) || !notRegularStore(path).empty()) return values;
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

// How long a committed write may wait before the background sync forces it to disk; with the
// time a sync itself takes this stays well inside a second.
constexpr std::chrono::milliseconds kSyncDelay{250};
// How long the background thread gathers changes before it commits them together: one commit
// (and one wake-up of that thread) per burst instead of one per change.
constexpr std::chrono::milliseconds kCommitDelay{2};
// How often writes held back by a locked file are tried again.
constexpr std::chrono::milliseconds kRetryEvery{50};
// The pending-writes file starts over once everything in it is in the database and it is this big.
constexpr off_t kPendingRestartBytes = 1 << 20;
// Marks each record of the pending-writes file.
constexpr std::uint32_t kRecordMagic = 0x31504d44;  // "DMP1"

// Bookkeeping next to the settings: the number of the last pending write that is in the table.
constexpr const char* kCreateApplied =
    "CREATE TABLE IF NOT EXISTS prefs_applied(id INTEGER PRIMARY KEY CHECK(id = 0), "
    "seq INTEGER NOT NULL)";
constexpr const char* kSelectApplied = "SELECT seq FROM prefs_applied WHERE id = 0";
// Only ever grows: a tool committing its own change must not make the game's committed pending
// records look new again.
constexpr const char* kUpsertApplied =
    "INSERT INTO prefs_applied(id, seq) VALUES(0, ?1) "
    "ON CONFLICT(id) DO UPDATE SET seq = max(seq, excluded.seq)";

std::uint32_t crc32(const unsigned char* p, size_t n) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < n; ++i) c = table[(c ^ p[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// One change to the settings, numbered in the order it was made.
struct Op {
    enum class Kind : std::uint8_t { Set, Remove, Clear } kind = Kind::Set;
    std::string key;
    PrefValue value;
    std::uint64_t seq = 0;
};

template <class T>
void put(std::string* out, T v) {
    out->append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <class T>
bool take(const unsigned char*& p, const unsigned char* end, T* v) {
    if (size_t(end - p) < sizeof *v) return false;
    std::memcpy(v, p, sizeof *v);
    p += sizeof *v;
    return true;
}

// Marks a record body that holds a group of changes kept together.
constexpr std::uint8_t kGroupMarker = 3;

// One change in a record body: kind, value type, key, value.
void putChange(std::string* body, const Op& op) {
    put(body, std::uint8_t(op.kind));
    put(body, std::uint8_t(op.value.type));
    put(body, std::uint32_t(op.key.size()));
    *body += op.key;
    if (op.kind == Op::Kind::Set) {
        switch (op.value.type) {
            case PrefValue::Type::Int:
                put(body, std::int32_t(op.value.i));
                break;
            case PrefValue::Type::Float:
                put(body, op.value.f);
                break;
            case PrefValue::Type::String:
                put(body, std::uint32_t(op.value.s.size()));
                *body += op.value.s;
                break;
        }
    }
}

// The record of ops (numbered one after the other) in the pending-writes file: magic, body
// length, body checksum, body. One change is written as it always was; several go into one
// group record, which the checksum makes whole or absent after a crash.
void encode(const std::vector<Op>& ops, std::string* out) {
    std::string body;
    put(&body, ops.front().seq);
    if (ops.size() > 1) {
        put(&body, kGroupMarker);
        put(&body, std::uint32_t(ops.size()));
    }
    for (const Op& op : ops) putChange(&body, op);
    out->clear();
    put(out, kRecordMagic);
    put(out, std::uint32_t(body.size()));
    put(out, crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()));
    *out += body;
}

// Reads one change of a record body into op; false when it does not read as one.
bool takeChange(const unsigned char*& body, const unsigned char* bodyEnd, Op* op) {
    std::uint8_t kind = 0, type = 0;
    std::uint32_t keyLen = 0;
    if (!take(body, bodyEnd, &kind) || !take(body, bodyEnd, &type) ||
        !take(body, bodyEnd, &keyLen) || kind > 2 || type > 2 || size_t(bodyEnd - body) < keyLen)
        return false;
    op->kind = Op::Kind(kind);
    op->key.assign(reinterpret_cast<const char*>(body), keyLen);
    op->value = PrefValue{};
    body += keyLen;
    if (op->kind == Op::Kind::Set) {
        switch (PrefValue::Type(type)) {
            case PrefValue::Type::Int: {
                std::int32_t i = 0;
                if (!take(body, bodyEnd, &i)) return false;
                op->value = PrefValue::ofInt(i);
                break;
            }
            case PrefValue::Type::Float: {
                float f = 0;
                if (!take(body, bodyEnd, &f)) return false;
                op->value = PrefValue::ofFloat(f);
                break;
            }
            case PrefValue::Type::String: {
                std::uint32_t n = 0;
                if (!take(body, bodyEnd, &n) || size_t(bodyEnd - body) < n) return false;
                op->value =
                    PrefValue::ofString(std::string(reinterpret_cast<const char*>(body), n));
                body += n;
                break;
            }
        }
    }
    return true;
}

// Reads one record at p into ops (a group gives all of its changes, numbered one after the
// other); false, with ops untouched, when what is there is not a whole, intact record.
bool decode(const unsigned char*& p, const unsigned char* end, std::vector<Op>* ops) {
    std::uint32_t magic = 0, size = 0, sum = 0;
    if (!take(p, end, &magic) || magic != kRecordMagic || !take(p, end, &size) ||
        !take(p, end, &sum) || size_t(end - p) < size)
        return false;
    const unsigned char* body = p;
    const unsigned char* bodyEnd = p + size;
    if (crc32(body, size) != sum) return false;
    std::uint64_t seq = 0;
    if (!take(body, bodyEnd, &seq) || body == bodyEnd) return false;
    std::uint32_t count = 1;
    if (*body == kGroupMarker) {
        ++body;
        if (!take(body, bodyEnd, &count) || count == 0) return false;
    }
    std::vector<Op> got;
    for (std::uint32_t n = 0; n < count; ++n) {
        Op op;
        if (!takeChange(body, bodyEnd, &op)) return false;
        op.seq = seq + n;
        got.push_back(std::move(op));
    }
    if (body != bodyEnd) return false;
    p = bodyEnd;
    ops->insert(ops->end(), std::make_move_iterator(got.begin()),
                std::make_move_iterator(got.end()));
    return true;
}

// Applies op to a map of values (the cache).
void applyTo(std::map<std::string, PrefValue>* values, const Op& op) {
    switch (op.kind) {
        case Op::Kind::Set:
            (*values)[op.key] = op.value;
            break;
        case Op::Kind::Remove:
            values->erase(op.key);
            break;
        case Op::Kind::Clear:
            values->clear();
            break;
    }
}

// The settings file, kept fast for the game thread and safe against being killed:
// - every change is first appended to "<file>-pending" with one write() (the system keeps it
//   when the process is killed) and then committed to the database by a background thread; the
//   next start applies whatever the database did not get yet;
// - the background thread forces the database to disk shortly after each burst of writes, so a
//   power cut loses at most the last second;
// - when another program holds the database's lock, changes stay queued (and in the pending
//   file) and are retried; the caller never waits for the lock.
// Without the pending file (another process has it, or the store was opened for direct writes)
// changes are only queued in memory until the background thread commits them; flush() waits.
class SqlitePrefsStore : public PrefsStore {
  public:
    // Opens the file at path; null on failure, with why and what kind of failure it was.
    static std::unique_ptr<SqlitePrefsStore> open(const std::string& path, PrefsWrites writes,
                                                  Failure* failure, std::string* message);
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;
    // Stops the background thread, commits what it can without waiting, syncs and closes.
    // Changes that still could not be committed stay in the pending file for the next start
    // (or are reported lost when there is none).
    ~SqlitePrefsStore() override;

    // The cached value under key.
    std::optional<PrefValue> get(const std::string& key) const override;
    // Writes key to the cache and the pending file and queues the commit.
    void set(const std::string& key, const PrefValue& v) override;
    // Writes every change to the cache and, as one record, to the pending file; the queue is
    // always committed whole, so they reach the database in one transaction.
    void setMany(const std::vector<std::pair<std::string, PrefValue>>& changes) override;
    // Deletes key from the cache and queues its deletion; true when it existed.
    bool remove(const std::string& key) override;
    // Deletes every key from the cache and queues the deletion.
    void clear() override;
    // The cached keys and values, sorted by key.
    std::vector<std::pair<std::string, PrefValue>> all() const override;

    bool persistent() const override { return true; }
    std::size_t pending() const override;
    bool flush(std::chrono::milliseconds wait, std::string* why = nullptr) override;
    bool sync() override;
    void syncSoon() override;
    std::uint64_t syncCount() const override { return syncs_.load(); }

  private:
    explicit SqlitePrefsStore(std::string path) : path_(std::move(path)) {}
    // Opens and locks the pending file, and reads the changes in it that the database lacks.
    void openPending(std::uint64_t applied, std::vector<Op>* replay);
    // Records ops as one write, queues them and wakes the background thread. Caller's thread.
    void change(std::vector<Op> ops);
    // Runs op's statement and resets it; the SQLite result. Holds dbMu_.
    int apply(const Op& op);
    // Commits every queued change in one transaction; true when the queue was empty after.
    // Holds dbMu_, not mu_.
    bool commitQueued();
    // Forces the log to disk and folds it into the database. Holds dbMu_, not mu_.
    bool syncToDisk();
    // Logs what the background thread found since the last call. Holds mu_.
    void reportLocked();
    // The background thread: commits queued changes and syncs after each burst of writes.
    void run();

    std::string path_;

    std::mutex dbMu_;  // the connection and everything below up to mu_
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* setApplied_ = nullptr;
    bool folderSynced_ = false;

    // What the caller sees: the database with every change applied, committed or not. Only the
    // caller's thread touches it.
    std::map<std::string, PrefValue> cache_;
    std::string record_;  // the caller's encoding buffer

    mutable std::mutex mu_;  // everything below; never held while waiting for the disk
    std::condition_variable wake_;
    std::vector<Op> queue_;  // changes not committed yet, in order
    std::uint64_t seq_ = 0;  // number of the last change made
    int pendingFd_ = -1;     // the pending file, locked; -1 without one
    off_t pendingEnd_ = 0;
    bool appendPending_ = false;    // new changes are recorded in the pending file
    bool failing_ = false;          // commits are failing and the caller was told
    bool failureToReport_ = false;  // commits started failing, not logged yet
    bool savedToReport_ = false;    // queued changes went in after failures, not logged yet
    std::string lastError_;         // why the last commit failed
    std::string syncError_;         // the last sync's failure, not logged yet
    std::string pendingError_;      // why the pending file stopped being written, not logged yet
    std::chrono::steady_clock::time_point retryAt_;  // the next commit, not before

    bool dirty_ = false;  // committed changes the last sync did not cover
    std::chrono::steady_clock::time_point dirtySince_;
    bool syncWanted_ = false;
    bool stop_ = false;

    std::atomic<std::uint64_t> syncs_{0};
    std::thread thread_;
};

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::open(const std::string& path,
                                                         PrefsWrites writes, Failure* failure,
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
    // A commit has to reach the log in the system's cache, not the disk: the background thread
    // syncs, and folds the log into the database itself rather than in the middle of a commit.
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(classify(rc), "cannot set it up: " + errorText(db, rc));
    sqlite3_wal_autocheckpoint(db, 0);

    for (const char* sql : {kCreateTable, kCreateApplied}) {
        rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if ((rc & 0xff) == SQLITE_ERROR)  // a table or view of that name that is not ours
            return fail(Failure::Corrupt, "it holds a foreign table: " + errorText(db, rc));
        if (rc != SQLITE_OK) return fail(classify(rc), "cannot set it up: " + errorText(db, rc));
    }
    int pk = 0;
    const std::string keyPk =
        singleText(db, "SELECT pk FROM pragma_table_info('prefs') WHERE name = 'key'", &rc);
    if (rc == SQLITE_OK) pk = std::atoi(keyPk.c_str());
    if (rc != SQLITE_OK || pk != 1)
        return fail(Failure::Corrupt, "its settings table has an unexpected layout");
    const std::pair<const char*, sqlite3_stmt**> statements[] = {
        {kUpsert, &store->upsert_},
        {kDelete, &store->delete_},
        {kDeleteAll, &store->deleteAll_},
        {kUpsertApplied, &store->setApplied_}};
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
    const std::string applied = singleText(db, kSelectApplied, &rc);
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        return fail(classify(rc), "cannot read its settings: " + errorText(db, rc));

    // Changes a killed session recorded but did not commit go in first.
    std::vector<Op> replay;
    store->openPending(std::strtoull(applied.c_str(), nullptr, 10), &replay);
    for (const Op& op : replay) applyTo(&store->cache_, op);
    store->queue_ = std::move(replay);
    store->appendPending_ = writes == PrefsWrites::Fast && store->pendingFd_ >= 0;

    // From here on a locked file must never hold anyone up: changes wait in the queue.
    sqlite3_busy_timeout(db, 0);
    if (skipped > 0)
        *message = std::to_string(skipped) + " stored value(s) of an unknown type were ignored";
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    store->thread_ = std::thread([s = store.get()] { s->run(); });
    Log::info("settings: opened " + path + " (" + std::to_string(store->cache_.size()) + " keys" +
              (store->queue_.empty() ? std::string()
                                     : ", " + std::to_string(store->queue_.size()) +
                                           " change(s) from the last session to save") +
              ")");
    return store;
}

void SqlitePrefsStore::openPending(std::uint64_t applied, std::vector<Op>* replay) {
    seq_ = applied;
    const std::string file = path_ + "-pending";
    // Never blocks: a named pipe put there is refused before, and O_NONBLOCK covers a swap.
    const int fd =
        ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        Log::info("settings: no pending-writes file (" + std::string(std::strerror(errno)) + ")");
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    // Another session has it: that one saves what is in it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        Log::info("settings: " + file + " is in use by another session; writing directly");
        return;
    }
    std::string bytes(size_t(st.st_size), '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, off_t(got));
        if (n <= 0) break;
        got += size_t(n);
    }
    bytes.resize(got);
    // Read up to the first record that is not whole (a write cut short, or old bytes after a
    // power cut); skip what the database already has. Order by number: after a restart at the
    // file's start, older records can follow newer ones.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    const auto* validEnd = p;
    std::vector<Op> ops;
    while (decode(p, end, &ops)) {
        validEnd = p;
        for (Op& op : ops)
            if (op.seq > applied) replay->push_back(std::move(op));
        ops.clear();
    }
    std::stable_sort(replay->begin(), replay->end(),
                     [](const Op& a, const Op& b) { return a.seq < b.seq; });
    replay->erase(std::unique(replay->begin(), replay->end(),
                              [](const Op& a, const Op& b) { return a.seq == b.seq; }),
                  replay->end());
    if (!replay->empty()) seq_ = replay->back().seq;
    pendingEnd_ = replay->empty()
                      ? 0
                      : off_t(validEnd - reinterpret_cast<const unsigned char*>(bytes.data()));
    if (::ftruncate(fd, pendingEnd_) != 0) {
        // Appending after bytes that do not read as records would hide the new ones.
        if (pendingEnd_ != off_t(bytes.size())) {
            ::close(fd);
            return;
        }
    }
    pendingFd_ = fd;
}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mu_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    {
        std::lock_guard<std::mutex> db(dbMu_);
        if (db_ && upsert_) {
            commitQueued();
            syncToDisk();
        }
        std::lock_guard<std::mutex> lock(mu_);
        reportLocked();
        if (!queue_.empty()) {
            if (appendPending_)
                Log::warn("settings: " + std::to_string(queue_.size()) +
                          " change(s) could not be saved to " + path_ + " (" + lastError_ +
                          "); they are kept and saved at the next start");
            else
                Log::warn("settings: " + std::to_string(queue_.size()) +
                          " change(s) could not be saved to " + path_ + " (" + lastError_ +
                          ") and are lost");
        }
        if (pendingFd_ >= 0) {
            // Everything is in the database: the file goes (while it is still locked).
            if (queue_.empty()) ::unlink((path_ + "-pending").c_str());
            ::close(pendingFd_);  // also gives up its lock
        }
    }
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(deleteAll_);
    sqlite3_finalize(setApplied_);
    // Closing the last connection folds the log into the database and syncs it.
    sqlite3_close(db_);
}

std::optional<PrefValue> SqlitePrefsStore::get(const std::string& key) const {
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return it->second;
}

void SqlitePrefsStore::change(std::vector<Op> ops) {
    if (ops.empty()) return;
    std::lock_guard<std::mutex> lock(mu_);
    reportLocked();
    for (Op& op : ops) op.seq = ++seq_;
    if (appendPending_) {
        encode(ops, &record_);
        const ssize_t n = ::pwrite(pendingFd_, record_.data(), record_.size(), pendingEnd_);
        if (n == ssize_t(record_.size())) {
            pendingEnd_ += n;
        } else {
            // Disk full or failing: from now on changes wait in memory only.
            appendPending_ = false;
            Log::warn("settings: cannot write " + path_ + "-pending (" +
                      (n < 0 ? std::string(std::strerror(errno)) : "short write") +
                      "); changes are saved in the background only");
        }
    }
    // A later change to a key replaces a queued one; a clear replaces everything queued.
    const bool wasIdle = queue_.empty();
    for (Op& op : ops) {
        if (op.kind == Op::Kind::Clear)
            queue_.clear();
        else
            std::erase_if(
                queue_, [&](const Op& q) { return q.kind != Op::Kind::Clear && q.key == op.key; });
        queue_.push_back(std::move(op));
    }
    if (wasIdle) {
        retryAt_ = std::max(retryAt_, std::chrono::steady_clock::now() + kCommitDelay);
        wake_.notify_one();
    }
}

void SqlitePrefsStore::set(const std::string& key, const PrefValue& v) {
    cache_[key] = v;
    change({Op{Op::Kind::Set, key, v, 0}});
}

void SqlitePrefsStore::setMany(const std::vector<std::pair<std::string, PrefValue>>& changes) {
    std::vector<Op> ops;
    ops.reserve(changes.size());
    for (const auto& [key, v] : changes) {
        cache_[key] = v;
        ops.push_back(Op{Op::Kind::Set, key, v, 0});
    }
    change(std::move(ops));
}

bool SqlitePrefsStore::remove(const std::string& key) {
    const bool existed = cache_.erase(key) > 0;
    change({Op{Op::Kind::Remove, key, {}, 0}});
    return existed;
}

void SqlitePrefsStore::clear() {
    cache_.clear();
    change({Op{Op::Kind::Clear, {}, {}, 0}});
}

std::vector<std::pair<std::string, PrefValue>> SqlitePrefsStore::all() const {
    return {cache_.begin(), cache_.end()};
}

int SqlitePrefsStore::apply(const Op& op) {
    sqlite3_stmt* st = deleteAll_;
    switch (op.kind) {
        case Op::Kind::Set: {
            st = upsert_;
            const PrefValue& v = op.value;
            sqlite3_bind_text(st, 1, op.key.data(), int(op.key.size()), SQLITE_STATIC);
            switch (v.type) {
                case PrefValue::Type::Int:
                    sqlite3_bind_int(st, 2, 0);
                    sqlite3_bind_int(st, 3, v.i);
                    break;
                case PrefValue::Type::Float: {
                    std::uint32_t bits;
                    std::memcpy(&bits, &v.f, sizeof bits);
                    sqlite3_bind_int(st, 2, 1);
                    sqlite3_bind_int64(st, 3, bits);
                    sqlite3_bind_double(st, 4, v.f);
                    break;
                }
                case PrefValue::Type::String:
                    sqlite3_bind_int(st, 2, 2);
                    sqlite3_bind_text(st, 5, v.s.data(), int(v.s.size()), SQLITE_STATIC);
                    break;
            }
            break;
        }
        case Op::Kind::Remove:
            st = delete_;
            sqlite3_bind_text(st, 1, op.key.data(), int(op.key.size()), SQLITE_STATIC);
            break;
        case Op::Kind::Clear:
            break;
    }
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool SqlitePrefsStore::commitQueued() {
    std::vector<Op> batch;
    {
        std::lock_guard<std::mutex> lock(mu_);
        batch.swap(queue_);
    }
    if (batch.empty()) return true;
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (size_t n = 0; rc == SQLITE_OK && n < batch.size(); ++n) rc = apply(batch[n]);
    if (rc == SQLITE_OK) {
        sqlite3_bind_int64(setApplied_, 1, sqlite3_int64(batch.back().seq));
        rc = sqlite3_step(setApplied_) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
        sqlite3_reset(setApplied_);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    const std::string error = rc == SQLITE_OK ? std::string()
                              : (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED
                                  ? "the file is locked by another program"
                                  : errorText(db_, rc);
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);

    std::lock_guard<std::mutex> lock(mu_);
    if (rc != SQLITE_OK) {
        // Back in front of what came meanwhile, in the same order.
        queue_.insert(queue_.begin(), std::make_move_iterator(batch.begin()),
                      std::make_move_iterator(batch.end()));
        lastError_ = error;
        if (!failing_) failureToReport_ = true;
        failing_ = true;
        retryAt_ = std::chrono::steady_clock::now() + kRetryEvery;
        // What waits in the pending file is synced like committed changes.
        if (!dirty_) {
            dirty_ = true;
            dirtySince_ = std::chrono::steady_clock::now();
        }
        wake_.notify_one();  // the background thread may have gone to sleep on an empty queue
        return false;
    }
    if (failing_) savedToReport_ = true;
    failing_ = failureToReport_ = false;
    if (!dirty_) {
        dirty_ = true;
        dirtySince_ = std::chrono::steady_clock::now();
    }
    // Everything in the pending file is in the database: it can start over.
    if (queue_.empty() && pendingFd_ >= 0 && pendingEnd_ >= kPendingRestartBytes &&
        ::ftruncate(pendingFd_, 0) == 0)
        pendingEnd_ = 0;
    return queue_.empty();
}

void SqlitePrefsStore::reportLocked() {
    if (failureToReport_) {
        failureToReport_ = false;
        Log::warn("settings: cannot save to " + path_ + " now (" + lastError_ +
                  "); keeping the changes and trying again");
    }
    if (savedToReport_) {
        savedToReport_ = false;
        Log::info("settings: saved the changes that had to wait to " + path_);
    }
    if (!syncError_.empty()) {
        Log::warn("settings: cannot force " + path_ + " to disk: " + syncError_);
        syncError_.clear();
    }
}

std::size_t SqlitePrefsStore::pending() const {
    std::lock_guard<std::mutex> lock(mu_);
    return queue_.size();
}

bool SqlitePrefsStore::flush(std::chrono::milliseconds wait, std::string* why) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        bool done;
        {
            std::lock_guard<std::mutex> db(dbMu_);
            done = commitQueued();
        }
        {
            std::lock_guard<std::mutex> lock(mu_);
            reportLocked();
            if (done) return true;
            if (why) *why = lastError_;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(kRetryEvery, deadline - now));
    }
}

bool SqlitePrefsStore::sync() {
    bool ok;
    {
        std::lock_guard<std::mutex> db(dbMu_);
        commitQueued();
        {
            std::lock_guard<std::mutex> lock(mu_);
            dirty_ = false;
        }
        ok = syncToDisk();
    }
    std::lock_guard<std::mutex> lock(mu_);
    if (!ok && !dirty_) {
        dirty_ = true;
        dirtySince_ = std::chrono::steady_clock::now();
    }
    reportLocked();
    return ok && queue_.empty();
}

void SqlitePrefsStore::syncSoon() {
    std::lock_guard<std::mutex> lock(mu_);
    syncWanted_ = true;
    wake_.notify_one();
}

bool SqlitePrefsStore::syncToDisk() {
    // A passive checkpoint syncs the log, copies it into the database and syncs that, without
    // waiting for anyone. Frames it could not copy (a reader elsewhere still needs them) stay
    // in the log, which is synced once more here.
    int waiting = -1;
    {
        std::lock_guard<std::mutex> lock(mu_);
        if (appendPending_ && !queue_.empty()) waiting = pendingFd_;
    }
    // Changes the database could not take yet live in the pending file alone.
    if (waiting >= 0) ::fdatasync(waiting);
    int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log &&
        log->pMethods)
        rc = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL);
    if (rc == SQLITE_OK && !folderSynced_) {
        syncFolder(path_);  // the entries of files made this session
        folderSynced_ = true;
    }
    if (rc != SQLITE_OK) {
        std::lock_guard<std::mutex> lock(mu_);
        syncError_ = errorText(db_, rc);
        return false;
    }
    ++syncs_;
    return true;
}

void SqlitePrefsStore::run() {
    std::unique_lock<std::mutex> lock(mu_);
    while (!stop_) {
        const auto now = std::chrono::steady_clock::now();
        if (!queue_.empty() && now >= retryAt_) {
            lock.unlock();
            {
                std::lock_guard<std::mutex> db(dbMu_);
                commitQueued();
            }
            lock.lock();
            continue;
        }
        if (syncWanted_ || (dirty_ && now >= dirtySince_ + kSyncDelay)) {
            syncWanted_ = false;
            dirty_ = false;
            lock.unlock();
            bool ok;
            {
                std::lock_guard<std::mutex> db(dbMu_);
                ok = syncToDisk();
            }
            lock.lock();
            if (!ok && !dirty_) {
                dirty_ = true;  // tries again after another delay
                dirtySince_ = std::chrono::steady_clock::now();
            }
            continue;
        }
        auto until = std::chrono::steady_clock::time_point::max();
        if (dirty_) until = dirtySince_ + kSyncDelay;
        if (!queue_.empty()) until = std::min(until, retryAt_);
        if (until == std::chrono::steady_clock::time_point::max())
            wake_.wait(lock);
        else
            wake_.wait_until(lock, until);
    }
}

}  // namespace

PrefsOpenResult openSqlitePrefsStore(const std::string& path, PrefsWrites writes) {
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
    // Anything but a regular file is treated like a damaged one, before SQLite opens it.
    const std::string odd = notRegularStore(path);
    std::unique_ptr<SqlitePrefsStore> store;
    if (!odd.empty()) {
        failure = Failure::Corrupt;
        message = "it is damaged: " + odd;
    } else {
        store = SqlitePrefsStore::open(path, writes, &failure, &message);
    }
    if (store) {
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
    auto fresh = SqlitePrefsStore::open(path, writes, &failure, &message);
    if (!fresh)
        return inMemory(
            why + "; moved it to " + movedTo + " but cannot start a new one: " + message, {});
    out.store = std::move(fresh);
    warn(why + "; moved it to " + movedTo + " and started with empty settings");
    return out;
}

std::string checkSqlitePrefsFile(const std::string& path) {
    if (!exists(path)) return "no such file";
    if (const std::string odd = notRegularStore(path); !odd.empty()) return odd;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::string problem =
        rc == SQLITE_OK ? checkIntegrity(db, "PRAGMA integrity_check", &rc) : errorText(db, rc);
    sqlite3_close(db);
    return problem;
}

}  // namespace eng
