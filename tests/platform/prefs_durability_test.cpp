// A writer killed at a random moment must never cost a write it had already seen return, nor leave
// a file that the next start treats as damaged; a purchaser killed at a random moment leaves the
// balance and the stock of the same purchase, never coins spent without the goods.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "TempDir.h"
#include "platform/os/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"

namespace fs = std::filesystem;
using eng::PrefValue;

namespace {

// A folder of this suite's own.
struct TempDir : test_files::TempDir {
    TempDir() : test_files::TempDir("durable") {}
};

constexpr int kRounds = 18;
constexpr int kMaxWrites = 1000000;

// The value key "k<i>" gets in a round; differs per round so stale values from a reused file show.
int valueFor(int round, int i) {
    return round * 1000000 + i;
}

// Runs in the forked child: opens the store and writes until killed, putting each index on the
// pipe once both of its writes have returned.
[[noreturn]] void writeUntilKilled(const std::string& path, int round, int fd) {
    eng::Log::setQuiet(true);
    eng::PrefsOpenResult r = eng::openSqlitePrefsStore(path);
    if (!r.warning.empty()) _exit(2);
    for (int i = 0; i < kMaxWrites; ++i) {
        r.store->set("k" + std::to_string(i), PrefValue::ofInt(valueFor(round, i)));
        r.store->set("last", PrefValue::ofInt(i));
        // A failed write is logged and leaves the cache alone: only report what was stored.
        const std::optional<PrefValue> last = r.store->get("last");
        if (!last || last->i != i) _exit(3);
        if (write(fd, &i, sizeof i) != sizeof i) _exit(4);
    }
    _exit(0);
}

TEST(PrefsDurability, KilledWriterKeepsEveryReportedWrite) {
    TempDir dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(2, 50);
    const std::string reused = dir.file("reused.db");
    int totalReported = 0;
    int killedBeforeFirst = 0;

    for (int round = 0; round < kRounds; ++round) {
        const bool fresh = round % 2 == 0;
        const std::string path = fresh ? dir.file("fresh" + std::to_string(round) + ".db") : reused;
        SCOPED_TRACE("round " + std::to_string(round) + (fresh ? ", fresh file" : ", reused file"));

        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writeUntilKilled(path, round, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "writer gave up with status " << WEXITSTATUS(status);

        // Everything the writer reported is still in the pipe; it is closed now, so this ends.
        int reported = -1;
        for (int i; read(fds[0], &i, sizeof i) == sizeof i;) {
            ASSERT_EQ(i, reported + 1);
            reported = i;
        }
        close(fds[0]);
        totalReported += reported + 1;
        killedBeforeFirst += reported < 0;

        // Opening recovers the killed writer's log; a read-only check could not do that itself.
        eng::PrefsOpenResult r = eng::openSqlitePrefsStore(path);
        ASSERT_EQ(r.warning, "");
        ASSERT_EQ(r.movedTo, "");
        EXPECT_EQ(eng::checkSqlitePrefsFile(path), "");
        int lost = 0;
        int firstLost = -1;
        for (int i = 0; i <= reported; ++i) {
            const std::optional<PrefValue> v = r.store->get("k" + std::to_string(i));
            if (!v || v->type != PrefValue::Type::Int || v->i != valueFor(round, i)) {
                if (lost++ == 0) firstLost = i;
            }
        }
        EXPECT_EQ(lost, 0) << "first lost write k" << firstLost << " of " << reported + 1;
        if (reported >= 0) {
            const std::optional<PrefValue> last = r.store->get("last");
            ASSERT_TRUE(last);
            // The writer may have stored one more index than it managed to report.
            EXPECT_GE(last->i, reported);
            EXPECT_LE(last->i, reported + 1);
        }
        r.store.reset();
        EXPECT_EQ(eng::checkSqlitePrefsFile(path), "");
    }
    // How much the rounds exercised, for the test report.
    RecordProperty("reported_writes", totalReported);
    RecordProperty("rounds_killed_before_first_write", killedBeforeFirst);
}

// Purchase i of the purchaser below: which stock it adds to, how many and for how many coins.
struct Purchase {
    const char* stock;
    int count;
    int price;
};
Purchase purchaseFor(int i) {
    static const char* const stocks[] = {"MedicPackCount", "MissilesCount", "AirStrikeCount"};
    return {stocks[i % 3], 1 + i % 5, 100 + 50 * (i % 7)};
}
constexpr int kStartCoins = 2000000000;

// What the settings hold after the first n purchases.
struct Ledger {
    int coins = kStartCoins;
    int stock[3] = {0, 0, 0};
    int armour = 0;  // purchases that also bought armour: every 4th
};
Ledger after(int n) {
    Ledger l;
    for (int i = 0; i < n; ++i) {
        const Purchase p = purchaseFor(i);
        l.coins -= p.price;
        l.stock[i % 3] += p.count;
        if (i % 4 == 3) ++l.armour;
    }
    return l;
}

// Runs in the forked child: buys until killed, each purchase one grouped write of the balance,
// the stock (and every 4th an armour mark), putting its index on the pipe once it has returned.
[[noreturn]] void buyUntilKilled(const std::string& path, int fd) {
    eng::Log::setQuiet(true);
    eng::PrefsOpenResult r = eng::openSqlitePrefsStore(path);
    if (!r.warning.empty()) _exit(2);
    eng::Prefs::use(std::move(r.store));
    for (int i = eng::Prefs::GetInt("purchases", 0); i < kMaxWrites; ++i) {
        const Purchase p = purchaseFor(i);
        eng::PrefsBatch b;
        b.SetInt("TotalCoins", b.GetInt("TotalCoins", kStartCoins) - p.price);
        b.SetInt(p.stock, b.GetInt(p.stock, 0) + p.count);
        if (i % 4 == 3) b.SetInt("ArmourBought", b.GetInt("ArmourBought", 0) + 1);
        b.SetInt("purchases", i + 1);
        b.Commit();
        if (eng::Prefs::GetInt("purchases", 0) != i + 1) _exit(3);
        if (write(fd, &i, sizeof i) != sizeof i) _exit(4);
    }
    _exit(0);
}

}  // namespace

TEST(PrefsDurability, KilledPurchaserLeavesBalanceAndStockOfOnePurchase) {
    TempDir dir;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayMs(2, 50);
    // One file for every round: each session goes on from the purchases the last one kept.
    const std::string path = dir.file("purchases.db");
    int kept = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            buyUntilKilled(path, fds[1]);
        }
        close(fds[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << "purchaser gave up with status " << WEXITSTATUS(status);
        int reported = kept - 1;
        for (int i; read(fds[0], &i, sizeof i) == sizeof i;) {
            ASSERT_EQ(i, reported + 1);
            reported = i;
        }
        close(fds[0]);

        eng::PrefsOpenResult r = eng::openSqlitePrefsStore(path);
        ASSERT_EQ(r.warning, "");
        auto get = [&](const char* key, int def) {
            const std::optional<PrefValue> v = r.store->get(key);
            return v ? v->i : def;
        };
        const int n = get("purchases", 0);
        // Every purchase that returned is kept; at most one more went in unreported.
        ASSERT_GE(n, reported + 1);
        ASSERT_LE(n, reported + 2);
        const Ledger want = after(n);
        EXPECT_EQ(get("TotalCoins", kStartCoins), want.coins) << "after " << n << " purchases";
        EXPECT_EQ(get("MedicPackCount", 0), want.stock[0]);
        EXPECT_EQ(get("MissilesCount", 0), want.stock[1]);
        EXPECT_EQ(get("AirStrikeCount", 0), want.stock[2]);
        EXPECT_EQ(get("ArmourBought", 0), want.armour);
        kept = n;
        r.store.reset();
        EXPECT_EQ(eng::checkSqlitePrefsFile(path), "");
    }
    RecordProperty("purchases_kept", kept);
}
