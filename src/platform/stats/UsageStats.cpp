/*
 * Turns each event into one JSON line and appends it to a file that is opened and closed within
 * the call, so no handle stays open between events. The path, counters and last warning share one
 * process-wide state behind a mutex. The line is built before the lock is taken, which then covers
 * the write and the counting.
 */
#include "platform/stats/UsageStats.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/os/Log.h"
#include "platform/os/Paths.h"

namespace eng {

namespace {
struct State {
    std::mutex m;
    std::string path;
    int recorded = 0, lost = 0;
    std::string lastWarning;
};
State& state() {
    static State s;
    return s;
}

std::string utcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    // Taken from the same clock reading as the seconds, so both parts agree: 1234567 ms since the
    // epoch leaves 567.
    long ms = long(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
    return buf;
}
}  // namespace

std::string UsageStats::path() {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.m);
    return s.path.empty() ? dataDir() + "/stats.jsonl" : s.path;
}

void UsageStats::setPath(const std::string& file) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.m);
    s.path = file;
}

int UsageStats::recorded() {
    std::lock_guard<std::mutex> lock(state().m);
    return state().recorded;
}

int UsageStats::lost() {
    std::lock_guard<std::mutex> lock(state().m);
    return state().lost;
}

bool UsageStats::record(const std::string& event, const nlohmann::json& fields) {
    nlohmann::json line = nlohmann::json::object();
    line["time"] = utcNow();
    line["event"] = event;
    // The reserved keys are skipped so a caller cannot replace the values set above; fields that
    // are not an object, such as the default null, add nothing.
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it)
            if (it.key() != "time" && it.key() != "event") line[it.key()] = it.value();
    // Invalid UTF-8 is replaced instead of making dump throw.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    // Must come before the lock below: path() takes the same mutex, which is not recursive.
    std::string file = path();
    State& s = state();
    std::lock_guard<std::mutex> lock(s.m);
    std::string why;
    if (std::FILE* f = std::fopen(file.c_str(), "a")) {
        bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // Buffered data may fail only here or in fclose; "&& ok" comes last so both calls run even
        // after a short write.
        ok = std::fflush(f) == 0 && ok;
        // Saved now because fclose may change errno.
        int err = errno;
        ok = std::fclose(f) == 0 && ok;
        if (ok) {
            ++s.recorded;
            return true;
        }
        why = std::string("cannot be written: ") + std::strerror(err ? err : errno);
    } else {
        why = std::string("cannot be opened: ") + std::strerror(errno);
    }
    ++s.lost;
    if (why != s.lastWarning) {  // one warning per kind of failure, not one per event
        s.lastWarning = why;
        Log::warn("usage statistics: " + file + " " + why + "; events are dropped");
    }
    return false;
}

}  // namespace eng
