// Tests and benchmarks keep what the game writes to its data folder (navigation meshes, clip
// caches, logs) in a folder of their own that is removed at exit, never in the user's home.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

struct TempDataHome {
    std::string dir;
    pid_t owner = getpid();  // a forked child that exits leaves the folder to its parent

    TempDataHome() {
        std::error_code ec;
        std::string pattern =
            (std::filesystem::temp_directory_path(ec) / "drenmoor-test-XXXXXX").string();
        if (ec) pattern = "/tmp/drenmoor-test-XXXXXX";
        if (mkdtemp(pattern.data())) {
            dir = pattern;
            setenv("XDG_DATA_HOME", dir.c_str(), 1);
        }
    }
    ~TempDataHome() {
        std::error_code ec;
        if (!dir.empty() && getpid() == owner) std::filesystem::remove_all(dir, ec);
    }
};

const TempDataHome g_home;

}  // namespace
