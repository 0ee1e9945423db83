/*
 * Appends time-stamped lines to a log file and echoes some of them on stderr. The public calls all
 * go through write, which counts, files and echoes a line according to its level and the flags
 * shared here.
 */
#include "platform/os/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace eng {
namespace {
FILE* g_file = nullptr;
std::string g_path;
bool g_verbose = false;
bool g_quiet = false;
int g_problems = 0;

std::string stamp() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}
}  // namespace

void Log::open(const std::string& path) {
    close();
    g_file = std::fopen(path.c_str(), "a");
    // When the file can't be opened the path stays empty, and write goes on with stderr alone.
    g_path = g_file ? path : std::string();
}

void Log::close() {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
    g_path.clear();
}

const std::string& Log::path() { return g_path; }
void Log::info(std::string_view msg) { write(Level::Info, msg); }
void Log::warn(std::string_view msg) { write(Level::Warning, msg); }
void Log::error(std::string_view msg) { write(Level::Error, msg); }
void Log::setVerbose(bool v) { g_verbose = v; }
void Log::setQuiet(bool q) { g_quiet = q; }
int Log::problemCount() { return g_problems; }

void Log::write(Level level, std::string_view msg) {
    const char* tag = level == Level::Info ? "info" : level == Level::Warning ? "warning" : "error";
    // Counted before the quiet flag is looked at, so problems kept off stderr still show in
    // problemCount.
    if (level != Level::Info) ++g_problems;
    if (g_file) {
        // A string_view need not end in a zero byte, so the length is passed as the precision.
        std::fprintf(g_file, "%s [%s] %.*s\n", stamp().c_str(), tag, int(msg.size()), msg.data());
        // Flushed line by line so that the last lines survive a crash.
        std::fflush(g_file);
    }
    if ((level != Level::Info && !g_quiet) || (level == Level::Info && g_verbose))
        std::fprintf(stderr, "drenmoor: %s: %.*s\n", tag, int(msg.size()), msg.data());
}

}  // namespace eng
