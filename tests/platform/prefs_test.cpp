/*
 * Checks typed preference storage in layers, starting with one table of behaviour run against both
 * the memory store and the SQLite file store. Later groups damage the file or its companions on
 * disk, hold its lock from another process or kill a writer, then open the store again to see what
 * was kept. Tests of scene and pause hooks and of the data folder rules close the set. The Prefs
 * facade, the quiet log flag, the environment and the data folder override are shared by the whole
 * process, so each test that changes one puts it back before it ends.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "platform/os/Log.h"
#include "platform/os/Paths.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "prefs_lock_holder.h"

namespace fs = std::filesystem;
using eng::PrefsStore;
using eng::PrefValue;

namespace {

using test_files::readFile;
using test_files::writeFile;

// A folder of this suite's own.
struct TempDir : test_files::TempDir {
    TempDir() : test_files::TempDir("prefs") {}
};

// The same length and seed give the same bytes, so a test can rebuild what it wrote and compare
// instead of keeping a copy. Seed 1 steps to 1103527590; shifted right by 16 that is 16838, whose
// low eight bits make the first byte 198. Unsigned arithmetic wraps, so a long run has no
// undefined overflow.
std::string garbage(size_t n, unsigned seed) {
    std::string bytes(n, '\0');
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 16);
    }
    return bytes;
}

// Same type and same value; floats compare by bits so NaN and -0 count.
bool sameValue(const PrefValue& a, const PrefValue& b) {
    // The type decides which member holds the value, so it is compared first and the other members
    // are ignored. An int 3 and a float 3 therefore differ, although both print as "3".
    if (a.type != b.type) return false;
    switch (a.type) {
        case PrefValue::Type::Int:
            return a.i == b.i;
        case PrefValue::Type::Float:
            return std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
        case PrefValue::Type::String:
            return a.s == b.s;
    }
    // Reached only if the type holds none of the three enumerators; such a value equals nothing,
    // not even itself.
    return false;
}

// Used for failure messages only. The text is cut to 40 characters so that the 200000-character
// value in the table below cannot flood the report.
std::string describe(const std::optional<PrefValue>& v) {
    if (!v) return "<missing>";
    const char* type = v->type == PrefValue::Type::Int     ? "int"
                       : v->type == PrefValue::Type::Float ? "float"
                                                           : "string";
    return std::string(type) + " " + v->text().substr(0, 40);
}

// A macro rather than a function, so a failure is reported at the line of the test that used it.
// The key is looked up once and the result kept, so the message shows the very value that was
// compared; a missing key fails without being dereferenced.
#define EXPECT_VALUE(store, key, expected)                                        \
    do {                                                                          \
        const std::optional<PrefValue> got_ = (store).get(key);                   \
        EXPECT_TRUE(got_&& sameValue(*got_, expected))                            \
            << "key \"" << (key) << "\": got " << describe(got_) << ", expected " \
            << describe(expected);                                                \
    } while (0)

// Keeps the warnings a test provokes on purpose off stderr.
struct QuietLog {
    // Silences output only: the corrupt file test still sees the problem count rise while this is
    // alive. The destructor switches the log back on whatever its state was before, so two of
    // these must not be nested.
    QuietLog() { eng::Log::setQuiet(true); }
    ~QuietLog() { eng::Log::setQuiet(false); }
};

// For files that should be sound: a warning or a moved file fails the calling test, though the
// store is still handed back. Tests that expect damage call openSqlitePrefsStore themselves. The
// checks are EXPECT because a gtest ASSERT cannot be used in a function that returns a value.
std::unique_ptr<PrefsStore> openFileStore(const std::string& path) {
    eng::PrefsOpenResult r = eng::openSqlitePrefsStore(path);
    EXPECT_EQ(r.warning, "");
    EXPECT_EQ(r.movedTo, "");
    return std::move(r.store);
}

// The two kinds of store the behaviour table runs against.
struct MemoryKind {
    static constexpr bool persistent = false;
    // The folder is unused here; the parameter is there so that the fixture can call
    // Kind::open(dir) the same way for both kinds.
    static std::unique_ptr<PrefsStore> open(const TempDir&) { return eng::makeMemoryPrefsStore(); }
};
struct FileKind {
    static constexpr bool persistent = true;
    static std::unique_ptr<PrefsStore> open(const TempDir& dir) {
        return openFileStore(dir.file("prefs.db"));
    }
};

template <class Kind>
class PrefsStoreTest : public ::testing::Test {
  protected:
    // The file store is closed and opened again; the memory store stays as it is.
    void reopen() {
        if (!Kind::persistent) return;
        // The old store has to be closed first. Assigning directly would open the second store
        // while the first still had the same file open, and the test would not show what a restart
        // sees.
        store.reset();
        store = Kind::open(dir);
    }

    // Must stay above store: members are initialised in this order and store needs the folder to
    // open. Destruction runs the other way, so the store is closed before the folder object goes.
    TempDir dir;
    std::unique_ptr<PrefsStore> store = Kind::open(dir);
};

using StoreKinds = ::testing::Types<MemoryKind, FileKind>;
class KindNames {
  public:
    // gtest calls this for each type to name its test instances. Everything that is not MemoryKind
    // is called "File", so a third kind would need its own branch here.
    template <class T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryKind> ? "Memory" : "File";
    }
};
TYPED_TEST_SUITE(PrefsStoreTest, StoreKinds, KindNames);

TYPED_TEST(PrefsStoreTest, KeepsEachValueWithItsTypeAcrossReopen) {
    const std::pair<std::string, PrefValue> table[] = {
        {"int.zero", PrefValue::ofInt(0)},
        {"int.min", PrefValue::ofInt(INT_MIN)},
        {"int.max", PrefValue::ofInt(INT_MAX)},
        {"float.half", PrefValue::ofFloat(0.5f)},
        {"float.third", PrefValue::ofFloat(1.f / 3.f)},
        {"float.negzero", PrefValue::ofFloat(-0.f)},
        {"float.denormal", PrefValue::ofFloat(std::numeric_limits<float>::denorm_min())},
        {"float.max", PrefValue::ofFloat(FLT_MAX)},
        {"float.inf", PrefValue::ofFloat(-std::numeric_limits<float>::infinity())},
        {"float.nan", PrefValue::ofFloat(std::numeric_limits<float>::quiet_NaN())},
        {"str.empty", PrefValue::ofString("")},
        {"str.utf8", PrefValue::ofString("Gro\xc3\x9f \xe2\x9c\x93")},
        {"str.nul", PrefValue::ofString(std::string("a\0b", 3))},
        {"str.sql", PrefValue::ofString("it's \"x\"; DROP TABLE prefs; --")},
        {"str.long", PrefValue::ofString(std::string(200000, 'x'))},
        {"", PrefValue::ofInt(7)},
        {"key with spaces/and\xc3\xa4", PrefValue::ofString("ok")},
    };
    for (const auto& [key, value] : table) this->store->set(key, value);
    this->reopen();
    for (const auto& [key, value] : table) EXPECT_VALUE(*this->store, key, value);
    // The count catches what the lookups cannot: an extra row, for example one left by a key that
    // was stored under a changed name. All 17 keys in the table are distinct.
    EXPECT_EQ(this->store->all().size(), std::size(table));
}

TYPED_TEST(PrefsStoreTest, OverwriteReplacesValueAndType) {
    const PrefValue steps[] = {PrefValue::ofInt(1), PrefValue::ofFloat(2.5f),
                               PrefValue::ofString("three"), PrefValue::ofInt(4)};
    // Each step changes the type as well as the value. Reading both before and after the reopen
    // separates a wrong value in memory from a wrong one on disk, and the size of 1 shows that the
    // old entry was replaced rather than joined by a second one.
    for (const PrefValue& v : steps) {
        this->store->set("k", v);
        EXPECT_VALUE(*this->store, "k", v);
        this->reopen();
        EXPECT_VALUE(*this->store, "k", v);
        EXPECT_EQ(this->store->all().size(), 1u);
    }
}

TYPED_TEST(PrefsStoreTest, RemoveAndClear) {
    PrefsStore* s = this->store.get();
    EXPECT_FALSE(s->remove("a"));
    for (const char* key : {"a", "b", "c"}) s->set(key, PrefValue::ofString(key));
    EXPECT_TRUE(s->remove("b"));
    EXPECT_FALSE(s->remove("b"));
    EXPECT_FALSE(s->get("b"));
    this->reopen();
    // For the file store, reopen() destroyed the object s pointed to, so the pointer has to be
    // fetched again after every reopen.
    s = this->store.get();
    EXPECT_FALSE(s->get("b"));
    EXPECT_VALUE(*s, "a", PrefValue::ofString("a"));
    EXPECT_VALUE(*s, "c", PrefValue::ofString("c"));

    s->clear();
    EXPECT_TRUE(s->all().empty());
    this->reopen();
    s = this->store.get();
    EXPECT_TRUE(s->all().empty());
    EXPECT_FALSE(s->remove("a"));
    s->set("d", PrefValue::ofInt(4));
    EXPECT_VALUE(*s, "d", PrefValue::ofInt(4));
}

TYPED_TEST(PrefsStoreTest, AllIsSortedByKey) {
    // The order wanted is by byte value, not by alphabet: "B" comes before "a", and "a.b", "a0",
    // "aa" follow in that order because '.' is 0x2E, '0' is 0x30 and 'a' is 0x61. The non-ASCII
    // key comes after "z", since std::string compares its bytes as unsigned.
    const std::vector<std::string> keys = {"b", "a", "B", "aa", "a.b", "", "z", "\xc3\xa4", "a0"};
    for (size_t n = 0; n < keys.size(); ++n) this->store->set(keys[n], PrefValue::ofInt(int(n)));
    std::vector<std::string> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    // The first pass reads the store that took the writes, the second the reopened one.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<std::string> got;
        for (const auto& [key, value] : this->store->all()) {
            got.push_back(key);
            // Each key was stored with its index in keys as the value, so finding the index again
            // shows that sorting did not pair a key with another key's value.
            const auto at = std::find(keys.begin(), keys.end(), key) - keys.begin();
            EXPECT_TRUE(sameValue(value, PrefValue::ofInt(int(at)))) << key;
        }
        EXPECT_EQ(got, sorted);
        this->reopen();
    }
}

// The facade as game code uses it: typed reads with the caller's default.
TYPED_TEST(PrefsStoreTest, FacadeReadsDefaultForMissingAndMistypedKeys) {
    using eng::Prefs;
    // Ownership moves to the facade and the fixture's pointer is null from here on, so the rest of
    // the test must go through Prefs.
    Prefs::use(std::move(this->store));
    struct Row {
        const char* what;
        void (*write)();
        int wantInt;
        float wantFloat;
        const char* wantString;
    };
    // The rows share the key "k" and run in order, so "missing" has to come first, and each later
    // row also replaces a value of another type. A read of the wrong type gives the caller's
    // default and converts nothing: the string "7" read as an int gives -1, not 7.
    const Row rows[] = {
        {"missing", [] {}, -1, -1.5f, "def"},
        {"int", [] { Prefs::SetInt("k", 5); }, 5, -1.5f, "def"},
        {"float", [] { Prefs::SetFloat("k", 0.25f); }, -1, 0.25f, "def"},
        {"string of digits", [] { Prefs::SetString("k", "7"); }, -1, -1.5f, "7"},
        {"empty string", [] { Prefs::SetString("k", ""); }, -1, -1.5f, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.write();
        EXPECT_EQ(Prefs::GetInt("k", -1), row.wantInt);
        EXPECT_EQ(Prefs::GetFloat("k", -1.5f), row.wantFloat);
        EXPECT_EQ(Prefs::GetString("k", "def"), row.wantString);
        EXPECT_EQ(Prefs::HasKey("k"), std::string(row.what) != "missing");
    }
    EXPECT_EQ(Prefs::GetInt("k"), 0);
    EXPECT_EQ(Prefs::GetFloat("k"), 0.f);
    EXPECT_EQ(Prefs::GetString("missing"), "");

    Prefs::SetInt("other", 1);
    Prefs::Save();
    Prefs::DeleteKey("k");
    EXPECT_FALSE(Prefs::HasKey("k"));
    EXPECT_TRUE(Prefs::HasKey("other"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("other"));
    Prefs::SetInt("kept", 3);

    // Writes went to the store in use, not to a copy.
    this->store.reset();
    Prefs::use(nullptr);  // closes the file before it is opened again
    // With no store handed in, the facade still answers, and it no longer sees what was written to
    // the store just dropped.
    EXPECT_FALSE(Prefs::HasKey("kept"));
    if (TypeParam::persistent) {
        Prefs::use(TypeParam::open(this->dir));
        EXPECT_EQ(Prefs::GetInt("kept"), 3);
        // Only "kept" is left, so DeleteAll reached the file as well and did not merely hide the
        // earlier keys for the session.
        EXPECT_EQ(Prefs::store().all().size(), 1u);
        Prefs::use(nullptr);
    }
}

TEST(PrefValue, TextForm) {
    // Floats print in their shortest form: 0.1f gives "0.1" rather than the longer decimal
    // expansion of its stored value, and 3.f gives "3" with no point. The text alone therefore
    // does not tell a whole float from an int.
    const std::pair<PrefValue, std::string> table[] = {
        {PrefValue::ofInt(0), "0"},           {PrefValue::ofInt(INT_MIN), "-2147483648"},
        {PrefValue::ofFloat(0.5f), "0.5"},    {PrefValue::ofFloat(3.f), "3"},
        {PrefValue::ofFloat(0.1f), "0.1"},    {PrefValue::ofFloat(-2.25f), "-2.25"},
        {PrefValue::ofFloat(1e-5f), "1e-05"}, {PrefValue::ofFloat(16777216.f), "16777216"},
        {PrefValue::ofString("a b"), "a b"},  {PrefValue::ofString(""), ""},
    };
    for (const auto& [value, text] : table) EXPECT_EQ(value.text(), text);
    // Shortest form still reads back as the same float.
    for (float f : {1.f / 3.f, 0.1f + 0.2f, 123456.789f, FLT_MIN, FLT_MAX})
        EXPECT_EQ(std::strtof(PrefValue::ofFloat(f).text().c_str(), nullptr), f);
}

// --- bad files ----------------------------------------------------------------------------

// A sound store file holding count string values.
void writeSoundFile(const std::string& path, int count) {
    // The store is closed when this function returns, which is what lets callers read the finished
    // database file and edit its bytes straight afterwards.
    auto store = openFileStore(path);
    for (int n = 0; n < count; ++n)
        store->set("key" + std::to_string(n), PrefValue::ofString(std::string(100, 'v')));
}

class PrefsFileTest : public ::testing::Test {
  protected:
    TempDir dir;
    const std::string path = dir.file("prefs.db");
    QuietLog quiet;
};

// "prefs.db.corrupt-YYYYMMDD-HHMMSS".
bool isAsideName(const std::string& name) {
    // The length has to match exactly, 17 characters of prefix and 15 of shape, so a name with a
    // counter added after a clash is turned down. The tests that use this move only one file aside
    // in a new folder, where no clash can arise.
    const std::string prefix = "prefs.db.corrupt-";
    const std::string shape = "dddddddd-dddddd";
    if (name.size() != prefix.size() + shape.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t n = 0; n < shape.size(); ++n) {
        const char c = name[prefix.size() + n];
        // A 'd' in the shape stands for any digit; every other character, here the dash, must
        // match itself.
        if (shape[n] == 'd' ? (c < '0' || c > '9') : c != shape[n]) return false;
    }
    return true;
}

struct CorruptCase {
    const char* name;
    // Leaves a bad file at path.
    void (*make)(const std::string& path);
    // A stray log file that must travel with it.
    bool withWal;
};

// gtest finds this by argument-dependent lookup and prints the case name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const CorruptCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsCorruptFileTest : public PrefsFileTest,
                             public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PrefsCorruptFileTest, MovesItAsideAndStartsEmpty) {
    GetParam().make(path);
    if (GetParam().withWal) writeFile(path + "-wal", garbage(1000, 9));
    // Read before the open, because opening moves the file away. Comparing with these bytes later
    // shows that the damaged file was kept as it was, with no repair attempted on it.
    const std::string before = readFile(path);
    const std::string walBefore = readFile(path + "-wal");
    const int problems = eng::Log::problemCount();

    eng::PrefsOpenResult r = eng::openSqlitePrefsStore(path);
    ASSERT_TRUE(r.store);
    EXPECT_NE(r.warning, "");
    EXPECT_NE(r.warning.find(r.movedTo), std::string::npos) << r.warning;
    EXPECT_GT(eng::Log::problemCount(), problems);
    ASSERT_NE(r.movedTo, "");
    EXPECT_EQ(fs::path(r.movedTo).parent_path(), fs::path(path).parent_path());
    EXPECT_TRUE(isAsideName(fs::path(r.movedTo).filename().string())) << r.movedTo;
    EXPECT_EQ(readFile(r.movedTo), before);
    if (GetParam().withWal) {
        EXPECT_EQ(readFile(r.movedTo + "-wal"), walBefore);
    }

    EXPECT_TRUE(r.store->all().empty());
    r.store->set("after", PrefValue::ofInt(1));
    r.store.reset();
    // openFileStore also fails on a warning, so this checks that the fresh file is sound and will
    // not be moved aside in its turn at the next start.
    auto again = openFileStore(path);
    EXPECT_VALUE(*again, "after", PrefValue::ofInt(1));
    EXPECT_EQ(again->all().size(), 1u);
}

const CorruptCase kCorruptCases[] = {
    {"Garbage", [](const std::string& p) { writeFile(p, garbage(5000, 1)); }, true},
    {"ShortTextFile", [](const std::string& p) { writeFile(p, "volume=5\n"); }, false},
    {"DamagedPages",
     [](const std::string& p) {
         writeSoundFile(p, 300);
         std::string bytes = readFile(p);
         // Makes sure there is enough beyond the first 4096 bytes to damage. With the header and
         // the schema left intact the file still looks like a database, so the damage has to be
         // found by looking at the other pages.
         ASSERT_GT(bytes.size(), 3 * 4096u);
         const std::string junk = garbage(bytes.size() - 4096, 2);
         bytes.replace(4096, junk.size(), junk);  // every page but the schema page
         writeFile(p, bytes);
     },
     false},
    {"ForeignTableLayout",
     [](const std::string& p) {
         // Renames a column in the stored table definition: a valid database whose "prefs"
         // table is not ours, so the table cannot be created and our statements cannot run.
         writeSoundFile(p, 3);
         std::string bytes = readFile(p);
         const size_t at = bytes.find("ival INTEGER");
         ASSERT_NE(at, std::string::npos);
         // Four bytes replace four bytes, so every length and offset stored in the page stays
         // right and only the column name changes.
         bytes.replace(at, 4, "xval");
         writeFile(p, bytes);
     },
     false},
};
INSTANTIATE_TEST_SUITE_P(Cases, PrefsCorruptFileTest, ::testing::ValuesIn(kCorruptCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsFileTest, MovingAsideNeverReplacesAnEarlierCopy) {
    std::vector<std::string> moved;
    for (unsigned round = 0; round < 3; ++round) {
        // The previous round left a fresh, closed store at this path, and this overwrites it. Each
        // round has its own seed, so the bytes of a moved file tell which round it came from.
        writeFile(path, garbage(3000, 10 + round));
        eng::PrefsOpenResult r = eng::openSqlitePrefsStore(path);
        ASSERT_NE(r.movedTo, "");
        moved.push_back(r.movedTo);
    }
    // All three within a second or two: later ones get a counter instead of a clash.
    for (unsigned round = 0; round < 3; ++round)
        EXPECT_EQ(readFile(moved[round]), garbage(3000, 10 + round)) << moved[round];
}

TEST_F(PrefsFileTest, CreatesMissingFolders) {
    const std::string nested = dir.file("a/b/prefs.db");
    // The temporary store is destroyed at the end of the statement, so the file is closed before
    // the next line opens it again.
    openFileStore(nested)->set("x", PrefValue::ofInt(1));
    EXPECT_VALUE(*openFileStore(nested), "x", PrefValue::ofInt(1));
}

// Something other than a regular file where the store or its log belongs: refused like a
// damaged file (moved aside, fresh start) without ever being opened, so nothing hangs.
struct OddFileCase {
    const char* name;
    const char* suffix;  // which of the store's files it replaces
    fs::file_type type;
};

void PrintTo(const OddFileCase& c, std::ostream* os) {
    *os << c.name;
}

class PrefsOddFileTest : public PrefsFileTest, public ::testing::WithParamInterface<OddFileCase> {};

TEST_P(PrefsOddFileTest, IsMovedAsideUnopened) {
    const OddFileCase& c = GetParam();
    // When the case replaces a companion file, a sound database is put beside it first, so the odd
    // companion is the only reason left for refusing the set.
    if (*c.suffix) writeSoundFile(path, 3);
    const std::string odd = path + c.suffix;
    // The name must be free for mkfifo and create_directory. Removing something that is not there
    // is no error, so this works whether or not closing the store left such a file.
    fs::remove(odd);
    if (c.type == fs::file_type::fifo) {
        ASSERT_EQ(mkfifo(odd.c_str(), 0600), 0);
    } else {
        fs::create_directory(odd);
    }
    // The read-only check has to report the odd file too, and without opening it: opening a named
    // pipe for reading normally blocks until a writer turns up.
    EXPECT_NE(eng::checkSqlitePrefsFile(path), "");

    eng::PrefsOpenResult r = eng::openSqlitePrefsStore(path);
    ASSERT_TRUE(r.store);
    ASSERT_NE(r.movedTo, "");
    EXPECT_NE(r.warning.find("damaged"), std::string::npos) << r.warning;
    EXPECT_NE(r.warning.find(r.movedTo), std::string::npos) << r.warning;
    EXPECT_TRUE(isAsideName(fs::path(r.movedTo).filename().string())) << r.movedTo;
    // Asks for the type without opening the entry, since reading a pipe would hang the test. The
    // companion keeps its suffix after the new name, so the files that belong together can still
    // be matched.
    EXPECT_EQ(fs::symlink_status(r.movedTo + c.suffix).type(), c.type);
    EXPECT_TRUE(r.store->all().empty());
    r.store->set("after", PrefValue::ofInt(1));
    r.store.reset();
    EXPECT_VALUE(*openFileStore(path), "after", PrefValue::ofInt(1));
}

const OddFileCase kOddFileCases[] = {
    {"NamedPipe", "", fs::file_type::fifo},
    {"Folder", "", fs::file_type::directory},
    {"NamedPipeAsLog", "-wal", fs::file_type::fifo},
    {"NamedPipeAsPendingFile", "-pending", fs::file_type::fifo},
};
INSTANTIATE_TEST_SUITE_P(Cases, PrefsOddFileTest, ::testing::ValuesIn(kOddFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- syncing and locks --------------------------------------------------------------------

// The value under key as the database file itself holds it, ignoring its log: what a sync has
// folded into the file. Empty when it is not there.
std::string valueInDatabaseFile(const std::string& path, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    // With immutable=1 SQLite takes no locks and does not look at the write-ahead log. A value
    // that has only reached the log therefore reads as absent or old, and that difference is what
    // the sync tests rely on.
    const std::string uri = "file:" + path + "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT ival FROM prefs WHERE key = ?1", -1, &st, nullptr) ==
            SQLITE_OK) {
            // The key is bound rather than pasted into the SQL, and SQLITE_TRANSIENT makes SQLite
            // take its own copy. Only the integer column is read, so this helper serves int
            // values; 4 comes back as "4".
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW)
                value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
        sqlite3_finalize(st);
    }
    // Also needed when the open failed, because SQLite usually hands back a handle in that case
    // too. Closing a null handle does nothing.
    sqlite3_close(db);
    return value;
}

// Polls until done() holds, for at most a generous while (so a fault fails, never hangs).
template <class Done>
bool eventually(Done done) {
    // 200 tries with 50 ms between them allow about 10 seconds. The check after the loop covers a
    // condition that became true during the last sleep.
    for (int n = 0; n < 200; ++n) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

TEST_F(PrefsFileTest, WritesReachTheDiskWithoutBeingAsked) {
    auto store = openFileStore(path);
    // Taken before the write, so a sync that finishes at once is still counted as new.
    const std::uint64_t before = store->syncCount();
    store->set("volume", PrefValue::ofInt(4));
    EXPECT_VALUE(*store, "volume", PrefValue::ofInt(4));
    // The background sync follows the write on its own (it is due a quarter second after it).
    ASSERT_TRUE(eventually([&] { return store->syncCount() > before; }));
    EXPECT_EQ(valueInDatabaseFile(path, "volume"), "4");

    // An asked-for sync is done when it returns.
    store->set("volume", PrefValue::ofInt(5));
    const std::uint64_t counted = store->syncCount();
    EXPECT_TRUE(store->sync());
    EXPECT_GT(store->syncCount(), counted);
    EXPECT_EQ(valueInDatabaseFile(path, "volume"), "5");
    // Nothing written: a clean close leaves no pending file behind.
    store.reset();
    EXPECT_FALSE(fs::exists(path + "-pending"));
}

TEST_F(PrefsFileTest, LockedFileKeepsChangesAndSavesThemWhenFreed) {
    openFileStore(path)->set("volume", PrefValue::ofInt(1));
    prefs_test::LockHolder lock(path);
    ASSERT_TRUE(lock.locked());
    // Opened after the lock holder has forked, so the holder's process inherits no SQLite
    // connection. Opening has to succeed without a warning even though another process holds the
    // file.
    auto store = openFileStore(path);
    store->set("volume", PrefValue::ofInt(2));
    store->set("name", PrefValue::ofString("x"));
    EXPECT_TRUE(store->remove("name"));
    // Changes show in reads at once although nothing could be committed: get answers 2 while the
    // database still holds 1.
    EXPECT_VALUE(*store, "volume", PrefValue::ofInt(2));
    EXPECT_FALSE(store->get("name"));
    std::string why;
    // The wait is bounded, so a lock that is not released gives false and a reason after about 200
    // ms. The changes stay queued, as the pending count below shows.
    EXPECT_FALSE(store->flush(std::chrono::milliseconds(200), &why));
    EXPECT_NE(why.find("locked"), std::string::npos) << why;
    EXPECT_GE(store->pending(), 1u);

    // Retried in the background once the lock is gone, without anyone asking.
    lock.release();
    ASSERT_TRUE(eventually([&] { return store->pending() == 0; }));
    store.reset();
    auto again = openFileStore(path);
    EXPECT_VALUE(*again, "volume", PrefValue::ofInt(2));
    EXPECT_FALSE(again->get("name"));
}

TEST_F(PrefsFileTest, ChangesKeptForALockedFileSurviveAKill) {
    openFileStore(path)->set("volume", PrefValue::ofInt(1));
    prefs_test::LockHolder lock(path);
    ASSERT_TRUE(lock.locked());
    int done[2];
    ASSERT_EQ(pipe(done), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        eng::PrefsOpenResult r = eng::openSqlitePrefsStore(path);
        r.store->set("volume", PrefValue::ofInt(2));
        // The clear sits between two writes to test that order is kept. Replayed in sequence, it
        // removes both the committed volume of 1 and the new 2, and coins, set after it, survives.
        r.store->clear();
        r.store->set("coins", PrefValue::ofInt(30));
        char c = 1;
        (void)!write(done[1], &c, 1);
        // Keeps the process alive with its store still open, so the kill strikes before any
        // orderly close can run.
        pause();
        _exit(0);
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read below
    // return 0 and the test fail instead of hanging.
    close(done[1]);
    char c = 0;
    ASSERT_EQ(read(done[0], &c, 1), 1);
    close(done[0]);
    // The child has to be gone before lock.release(). It inherited the write end of the holder's
    // pipe, and the holder sees end of file only when every copy is closed; releasing first would
    // leave release() waiting for ever.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    lock.release();

    // The next start saves what the killed one could not.
    auto store = openFileStore(path);
    EXPECT_FALSE(store->get("volume"));
    EXPECT_VALUE(*store, "coins", PrefValue::ofInt(30));
    EXPECT_TRUE(eventually([&] { return store->pending() == 0; })) << "and saves them";
    store.reset();
    EXPECT_VALUE(*openFileStore(path), "coins", PrefValue::ofInt(30));
}

// A tool's change made while the game runs must not be undone when the game is later killed and
// its pending records are read again.
TEST_F(PrefsFileTest, ToolChangeDuringAGameSurvivesTheGameBeingKilled) {
    openFileStore(path)->set("before", PrefValue::ofInt(0));
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    // Forked before the parent opens the tool's store, because a SQLite connection must not be
    // carried across a fork. The two pipes then fix the order: game opens, tool opens, game writes
    // and flushes, tool writes, game is killed.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    char c = 1;
    if (pid == 0) {  // the game
        eng::PrefsOpenResult r = eng::openSqlitePrefsStore(path);
        (void)!write(toParent[1], &c, 1);
        (void)!read(toChild[0], &c, 1);
        for (int n = 0; n < 10; ++n) r.store->set("k" + std::to_string(n), PrefValue::ofInt(n));
        r.store->set("volume", PrefValue::ofInt(1));
        // The game's volume of 1 is committed before the tool is told to go on, so the tool's 2 is
        // certainly the later change.
        if (!r.store->flush(std::chrono::seconds(10))) _exit(1);
        (void)!write(toParent[1], &c, 1);
        pause();
        _exit(0);
    }
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    eng::PrefsOpenResult tool = eng::openSqlitePrefsStore(path, eng::PrefsWrites::Direct);
    ASSERT_EQ(tool.warning, "");
    ASSERT_EQ(write(toChild[1], &c, 1), 1);
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    tool.store->set("volume", PrefValue::ofInt(2));
    ASSERT_TRUE(tool.store->flush(std::chrono::seconds(10)));
    tool.store.reset();
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);

    auto store = openFileStore(path);
    // A replay of the game's old records over the newer database would bring back 1 here.
    EXPECT_VALUE(*store, "volume", PrefValue::ofInt(2));
    EXPECT_VALUE(*store, "k9", PrefValue::ofInt(9));
}

TEST_F(PrefsFileTest, PendingFileIsReadUpToItsFirstDamagedRecord) {
    openFileStore(path)->set("before", PrefValue::ofInt(1));
    {
        prefs_test::LockHolder lock(
            path);  // nothing committed: every change stays in the pending file
        ASSERT_TRUE(lock.locked());
        auto store = openFileStore(path);
        for (int n = 0; n < 3; ++n) store->set("k" + std::to_string(n), PrefValue::ofInt(n));
        // Closed while the lock is still held, so closing cannot commit the changes and the
        // pending file stays behind to be damaged.
        store.reset();
    }
    std::string bytes = readFile(path + "-pending");
    ASSERT_FALSE(bytes.empty());
    // The three records have like keys and values, so the last starts about two thirds of the way
    // in. If each took 30 bytes, 90 * 2 / 3 + 4 = 64 would fall inside bytes 60 to 89.
    const size_t third = bytes.size() * 2 / 3 + 4;  // inside the last record
    // XOR with a nonzero constant changes the byte whatever it held; writing a fixed byte could
    // happen to leave it as it was.
    bytes[third] = char(bytes[third] ^ 0x55);
    writeFile(path + "-pending", bytes + garbage(100, 3));
    auto store = openFileStore(path);
    EXPECT_VALUE(*store, "k0", PrefValue::ofInt(0));
    EXPECT_VALUE(*store, "k1", PrefValue::ofInt(1));
    EXPECT_FALSE(store->get("k2"));
}

// A grouped write (a purchase: balance and stock) sits in the pending file as one record: cut
// anywhere, none of it comes back; whole, all of it does, after the single changes before it.
TEST_F(PrefsFileTest, GroupedWriteComesBackWholeOrNotAtAll) {
    openFileStore(path)->set("coins", PrefValue::ofInt(500));
    std::string bytes;
    size_t groupStart = 0;
    {
        prefs_test::LockHolder lock(path);  // nothing committed: it all stays in the pending file
        ASSERT_TRUE(lock.locked());
        auto store = openFileStore(path);
        store->set("before", PrefValue::ofInt(1));
        // The single change is already in the file when set returns, so the size at this moment is
        // the offset where the group's record begins.
        groupStart = readFile(path + "-pending").size();
        store->setMany({{"coins", PrefValue::ofInt(300)},
                        {"medi", PrefValue::ofInt(3)},
                        {"name", PrefValue::ofString("tier2")}});
        EXPECT_VALUE(*store, "coins", PrefValue::ofInt(300));  // reads see it at once
        store.reset();
        bytes = readFile(path + "-pending");
    }
    ASSERT_GT(bytes.size(), groupStart);
    // The database as the killed session left it, put back before each try.
    const std::string db = readFile(path);
    const bool hadLog = fs::exists(path + "-wal");
    const std::string log = hadLog ? readFile(path + "-wal") : std::string();
    auto restore = [&](const std::string& pending) {
        writeFile(path, db);
        // The shared memory file indexes the log that belonged to the previous try. It would not
        // match the restored log, and SQLite builds a new one when it is absent.
        fs::remove(path + "-shm");
        if (hadLog)
            writeFile(path + "-wal", log);
        else
            fs::remove(path + "-wal");
        writeFile(path + "-pending", pending);
    };
    // One byte into the group, about its middle, and one byte short of its end. With a start of 40
    // and a size of 140 the cuts fall at 41, 90 and 139. The record before the group is whole in
    // each, so "before" must always return.
    for (const size_t cut : {groupStart + 1, (groupStart + bytes.size()) / 2, bytes.size() - 1}) {
        SCOPED_TRACE("cut at " + std::to_string(cut) + " of " + std::to_string(bytes.size()));
        restore(bytes.substr(0, cut));
        auto store = openFileStore(path);
        EXPECT_VALUE(*store, "before", PrefValue::ofInt(1));
        EXPECT_VALUE(*store, "coins", PrefValue::ofInt(500));
        EXPECT_FALSE(store->get("medi"));
        EXPECT_FALSE(store->get("name"));
    }
    // Each open above may have saved the replayed changes, so the database goes back to its first
    // state here too. No store may be open during a restore; the loop's store is destroyed at the
    // end of each pass.
    restore(bytes);
    auto store = openFileStore(path);
    EXPECT_VALUE(*store, "coins", PrefValue::ofInt(300));
    EXPECT_VALUE(*store, "medi", PrefValue::ofInt(3));
    EXPECT_VALUE(*store, "name", PrefValue::ofString("tier2"));
    store.reset();
    EXPECT_VALUE(*openFileStore(path), "medi", PrefValue::ofInt(3));  // and saves it
}

// The engine asks the store for a sync where a player is likely to stop: a new scene, a pause.
class SyncCountingStore : public eng::MemoryPrefsStore {
  public:
    // The counter belongs to the test, because the facade takes ownership of the store and the
    // test keeps no pointer to it.
    explicit SyncCountingStore(int* asked) : asked_(asked) {}
    void syncSoon() override { ++*asked_; }

  private:
    int* asked_;
};

TEST(PrefsSyncHooks, SceneChangesAndPausesAskForASync) {
    int asked = 0;
    eng::World world;
    eng::Prefs::use(std::make_unique<SyncCountingStore>(&asked));
    eng::World::current().registerScene("PrefsSyncHook", 90, [] {});
    world.loadSceneNow("PrefsSyncHook");
    EXPECT_EQ(asked, 1);
    eng::Time::setTimeScale(0.f);
    EXPECT_EQ(asked, 2);
    // Only the step from running to a scale of 0 asks for a sync. Setting 0 again, resuming at 1
    // and slowing to 0.5 leave the count at 2.
    eng::Time::setTimeScale(0.f);  // already paused
    eng::Time::setTimeScale(1.f);
    eng::Time::setTimeScale(0.5f);
    EXPECT_EQ(asked, 2);
    // Drops the counting store before asked goes out of scope, since the store holds a pointer to
    // it.
    eng::Prefs::use(nullptr);
}

// --- paths --------------------------------------------------------------------------------

// Sets or unsets an environment variable for one test and puts the old value back.
class EnvVar {
  public:
    EnvVar(const char* name, const char* value) : name_(name) {
        // Copied at once, because the pointer from getenv may stop being valid when the variable
        // is changed. An empty optional means the variable was not set, which the destructor
        // restores by unsetting it.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A copy would put the old value back a second time, possibly over a later change.
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;
    ~EnvVar() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(Paths, DataDirRules) {
    struct Row {
        const char* xdg;
        const char* home;
        const char* want;
    };
    const Row rows[] = {
        {"/xdg/data", "/home/p", "/xdg/data/drenmoor"},
        {nullptr, "/home/p", "/home/p/.local/share/drenmoor"},
        {"", "/home/p", "/home/p/.local/share/drenmoor"},
        {"relative/dir", "/home/p", "/home/p/.local/share/drenmoor"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.xdg ? row.xdg : "<unset>");
        // Both variables are restored at the end of each pass, so no row sees the settings of the
        // row before.
        EnvVar xdg("XDG_DATA_HOME", row.xdg);
        EnvVar home("HOME", row.home);
        EXPECT_EQ(eng::dataDir(), row.want);
        // A chosen folder wins over both variables. It is kept for the whole process, so it has to
        // be undone before the next row.
        eng::setDataDir("/chosen");
        EXPECT_EQ(eng::dataDir(), "/chosen");
        eng::setDataDir("");
        EXPECT_EQ(eng::dataDir(), row.want);
    }
}

TEST(Paths, EnsureDir) {
    TempDir dir;
    std::string error;
    const std::string nested = dir.file("a/b/c");
    EXPECT_TRUE(eng::ensureDir(nested, &error)) << error;
    EXPECT_TRUE(fs::is_directory(nested));
    // A folder that already exists counts as success, so callers can ask each time without
    // checking first.
    EXPECT_TRUE(eng::ensureDir(nested, &error)) << error;

    writeFile(dir.file("file"), "x");
    // A regular file in the way is an error, whether it is the last part of the path or a parent
    // of it. The final check shows that the file was not replaced to make room.
    EXPECT_FALSE(eng::ensureDir(dir.file("file"), &error));
    EXPECT_NE(error.find("file"), std::string::npos) << error;
    EXPECT_FALSE(eng::ensureDir(dir.file("file/below"), &error));
    EXPECT_EQ(readFile(dir.file("file")), "x");
}

}  // namespace
