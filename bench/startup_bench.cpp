// Cold start: the game binary started afresh, with an empty data folder, until its first frame
// is shown: the splash of the first scene, which stays up while the menu is got ready and the
// ad manager moves on to the menu five seconds later. Each run reports the time the game
// measures from process start to that frame (start_ms) and the whole process run (iteration
// time: start, one frame, exit).
// The window runs need a display (DISPLAY; LIBGL_ALWAYS_SOFTWARE=1 for Mesa's software renderer).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>
#include <nlohmann/json.hpp>

namespace {

// Runs the game once with a fresh data folder; the start_ms of its summary, -1 on failure.
double startOnce(bool headless, double* wallMs) {
    char dirTemplate[] = "/tmp/drenmoor_startup_XXXXXX";
    const char* dir = ::mkdtemp(dirTemplate);
    if (!dir) return -1.0;
    const std::string cmd = std::string("'") + DM_GAME_BINARY + "'" +
                            (headless ? " --headless" : "") +
                            " --quit-after 0 --summary --data-dir '" + dir + "' 2>/dev/null";
    const auto t0 = std::chrono::steady_clock::now();
    std::FILE* p = ::popen(cmd.c_str(), "r");
    std::string out;
    if (p) {
        char buf[512];
        while (std::fgets(buf, sizeof buf, p)) out += buf;
        ::pclose(p);
    }
    *wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::filesystem::remove_all(dir);
    // The summary is the last line of the output (it holds nested objects, so the last brace
    // is not where it starts).
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    const size_t lineStart = out.rfind('\n');
    const auto j = nlohmann::json::parse(
        lineStart == std::string::npos ? out : out.substr(lineStart + 1), nullptr, false);
    if (j.is_discarded() || !j.contains("start_ms")) return -1.0;
    return j["start_ms"].get<double>();
}

void run(benchmark::State& state, bool headless) {
    if (!headless && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display");
        return;
    }
    double startSum = 0.0, worst = 0.0;
    int runs = 0;
    for (auto _ : state) {
        double wall = 0.0;
        const double start = startOnce(headless, &wall);
        if (start < 0.0) {
            state.SkipWithError("the game did not reach its first frame");
            return;
        }
        state.SetIterationTime(wall / 1000.0);
        startSum += start;
        worst = std::max(worst, start);
        ++runs;
    }
    state.counters["start_ms"] = startSum / runs;
    state.counters["start_ms_worst"] = worst;
}

void BM_ColdStartHeadless(benchmark::State& state) {
    run(state, true);
}
void BM_ColdStartWindow(benchmark::State& state) {
    run(state, false);
}

}  // namespace

BENCHMARK(BM_ColdStartHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ColdStartWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
