// Cost of the game's settings calls on the file-backed store, as the game thread sees it.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/Log.h"
#include "platform/prefs/MemoryPrefsStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/SqlitePrefsStore.h"

namespace {

// Puts a file store in a fresh temp folder in use for one benchmark, and removes it afterwards.
class FileStoreInUse {
  public:
    FileStoreInUse() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "drenmoor-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        eng::PrefsOpenResult r = eng::openSqlitePrefsStore(dir_ + "/prefs.db");
        ok_ = r.warning.empty();
        eng::Prefs::use(std::move(r.store));
    }
    FileStoreInUse(const FileStoreInUse&) = delete;
    FileStoreInUse& operator=(const FileStoreInUse&) = delete;
    ~FileStoreInUse() {
        eng::Prefs::use(eng::makeMemoryPrefsStore());
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    bool ok() const { return ok_; }

  private:
    std::string dir_;
    bool ok_ = false;
};

// Times each write on its own and reports the median and the 99th percentile in microseconds:
// one slow write in a hundred is a dropped frame, which an average hides.
template <class Write>
void timeEachWrite(benchmark::State& state, Write write) {
    std::vector<double> us;
    us.reserve(1 << 16);
    int v = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        write(++v);
        const auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    state.SetItemsProcessed(state.iterations());
    if (us.empty()) return;
    auto at = [&](double q) {
        auto it = us.begin() + std::ptrdiff_t(q * double(us.size() - 1));
        std::nth_element(us.begin(), it, us.end());
        return *it;
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = *std::max_element(us.begin(), us.end());
}

void BM_PrefsWriteInt(benchmark::State& state) {
    FileStoreInUse file;
    if (!file.ok()) return state.SkipWithError("cannot open the settings file");
    timeEachWrite(state, [](int v) { eng::Prefs::SetInt("volume", v); });
}
// Writes wait for the system, so wall time is what counts.
BENCHMARK(BM_PrefsWriteInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PrefsWriteString(benchmark::State& state) {
    FileStoreInUse file;
    if (!file.ok()) return state.SkipWithError("cannot open the settings file");
    std::string name;
    timeEachWrite(state, [&](int v) {
        name = "player-" + std::to_string(v);
        eng::Prefs::SetString("profile.name", name);
    });
}
BENCHMARK(BM_PrefsWriteString)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A game's burst of writes (a battle's end: coins, kits, progress) spread over many keys.
void BM_PrefsWriteManyKeys(benchmark::State& state) {
    FileStoreInUse file;
    if (!file.ok()) return state.SkipWithError("cannot open the settings file");
    std::vector<std::string> keys;
    for (int n = 0; n < 64; ++n) keys.push_back("key" + std::to_string(n));
    timeEachWrite(state, [&](int v) { eng::Prefs::SetInt(keys[size_t(v) % keys.size()], v); });
}
BENCHMARK(BM_PrefsWriteManyKeys)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PrefsReadInt(benchmark::State& state) {
    FileStoreInUse file;
    if (!file.ok()) return state.SkipWithError("cannot open the settings file");
    for (int n = 0; n < 50; ++n) eng::Prefs::SetInt("key" + std::to_string(n), n);
    eng::Prefs::SetInt("volume", 7);
    const std::string key = "volume";
    for (auto _ : state) benchmark::DoNotOptimize(eng::Prefs::GetInt(key, 0));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsReadInt);

}  // namespace
