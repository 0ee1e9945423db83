/*
 * Works out the data and content folders and creates folders on request. An override set by the
 * caller wins in both lookups; without one, the data folder comes from the environment on each
 * call, while the content folder is searched for once and remembered.
 */
#include "platform/os/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace eng {
namespace {
std::string g_dataDir;
std::string g_contentDir;

// The folder of the running program, from the kernel's link to it.
std::string exeDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

std::string homeDir() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    // An unset or empty HOME falls back to the user's entry in the password database, then to the
    // working folder.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return ".";
}
}  // namespace

std::string dataDir() {
    if (!g_dataDir.empty()) return g_dataDir;
    // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/drenmoor";
    return homeDir() + "/.local/share/drenmoor";
}

void setDataDir(const std::string& dir) {
    g_dataDir = dir;
}

bool ensureDir(const std::string& dir, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (dir.empty()) {
        if (error) *error = "empty folder name";
        return false;
    }
    fs::create_directories(dir, ec);
    // create_directories also returns false for a folder that already exists, so success is judged
    // by ec and by what is now there.
    if (!ec && fs::is_directory(dir, ec)) return true;
    if (error) *error = ec ? dir + ": " + ec.message() : dir + ": exists and is not a folder";
    return false;
}

std::string contentDir() {
    if (!g_contentDir.empty()) return g_contentDir;
    // The search runs once, on the first call without an override; clearing an override later
    // brings back this same result.
    static const std::string found = [] {
        namespace fs = std::filesystem;
        std::error_code ec;
        const std::string exe = exeDir();
        if (!exe.empty())
            for (const char* rel : {"/data", "/../data", "/../share/drenmoor/data"}) {
                // Folds the dots by text alone: /opt/game/bin with /../data becomes
                // /opt/game/data.
                fs::path dir = fs::path(exe + rel).lexically_normal();
                // Passing ec makes a missing or unreadable candidate count as false instead of
                // throwing.
                if (fs::is_regular_file(dir / "levels.json", ec)) return dir.string();
            }
        return std::string("data");
    }();
    return found;
}

std::string contentPath(const std::string& relative) {
    return contentDir() + "/" + relative;
}

void setContentDir(const std::string& dir) {
    g_contentDir = dir;
}

}  // namespace eng
