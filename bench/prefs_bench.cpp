// Cost of the game's settings calls on the file-backed store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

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

void BM_PrefsWriteInt(benchmark::State& state) {
    FileStoreInUse file;
    if (!file.ok()) return state.SkipWithError("cannot open the settings file");
    int v = 0;
    for (auto _ : state) eng::Prefs::SetInt("volume", ++v);
    state.SetItemsProcessed(state.iterations());
}
// Writes wait for the disk, so wall time is what counts.
BENCHMARK(BM_PrefsWriteInt)->Unit(benchmark::kMicrosecond)->UseRealTime();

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

void BM_PrefsWriteString(benchmark::State& state) {
    FileStoreInUse file;
    if (!file.ok()) return state.SkipWithError("cannot open the settings file");
    int v = 0;
    std::string name;
    for (auto _ : state) {
        name = "player-" + std::to_string(++v);
        eng::Prefs::SetString("profile.name", name);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsWriteString)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
