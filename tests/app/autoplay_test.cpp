// The autoplay bot plays a whole battle through the HUD and the aim, headless, and with a seed
// its run repeats exactly.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

nlohmann::json playLevel(const std::string& args, const fs::path& dir, int* code) {
    std::string cmd = std::string(DM_GAME_BINARY) + " --headless --summary --data-dir " +
                      dir.string() + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    std::array<char, 4096> buf{};
    size_t n;
    while (p && (n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    int st = p ? pclose(p) : -1;
    *code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    // The summary is the last line of the output.
    while (!out.empty() && out.back() == '\n') out.pop_back();
    size_t nl = out.rfind('\n');
    std::string line = nl == std::string::npos ? out : out.substr(nl + 1);
    return nlohmann::json::parse(line, nullptr, false);
}

struct AutoplayTest : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("drenmoor-bot-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

}  // namespace

TEST_F(AutoplayTest, TheBotWinsTheFirstLevelAndTheGameQuitsInTheMenu) {
    int code = -1;
    const std::string args = "--scene Drenmoor --mission 1 --level 1 --autoplay --seed 7";
    nlohmann::json a = playLevel(args, dir / "a", &code);
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(a.is_object());
    EXPECT_EQ(a["result"], "won");
    EXPECT_EQ(a["scene"], "MainMenu") << "quits once the menu is back";
    EXPECT_EQ(a["kills"], a["targets"]);
    EXPECT_GT(a["health"].get<double>(), 0.0);

    // The same seed plays the same battle.
    nlohmann::json b = playLevel(args, dir / "b", &code);
    EXPECT_EQ(a["frames"], b["frames"]);
    EXPECT_EQ(a["health"], b["health"]);
    EXPECT_EQ(a["mission"], 1);
    EXPECT_EQ(a["level"], 1);
}
