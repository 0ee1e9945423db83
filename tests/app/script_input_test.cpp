// Scripts that are odd or hostile: numbers out of range, bytes that do not belong in a line,
// files that are not files, and a scene command racing a load that is already under way.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/automation/Script.h"
#include "support/GameFixture.h"
#include "support/RunGame.h"

using eng::ScriptRunner;
using namespace std::string_literals;

namespace {

// Ends each entry with a newline, so an empty list gives "" and a single error gives its text plus
// "\n"; the exact comparisons further down count on both.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& l : v) s += l + "\n";
    return s;
}

// The script text is a std::string, not a char pointer, so that a NUL byte inside it reaches the
// parser.
struct CheckCase {
    const char* what;
    std::string text;
    const char* error;  // "" when the script is accepted, else a line of the report
};

class ScriptCheck : public ::testing::TestWithParam<CheckCase> {
  protected:
    // These cases run without GameFixture, so the registration is done here before a script is
    // parsed.
    void SetUp() override { dm::registerEverythingOnce(); }
};

// Scripts are only parsed, never ticked, so a wait of 86400 seconds costs no time. The name "s"
// passed to loadText is the prefix of each expected "s:LINE:" message, with lines counted from 1.
TEST_P(ScriptCheck, RefusesBadLinesByNumberAndAcceptsSoundOnes) {
    ScriptRunner r;
    std::vector<std::string> errors;
    const bool ok = r.loadText(GetParam().text, "s", &errors);
    if (std::string(GetParam().error).empty()) {
        EXPECT_TRUE(ok) << joined(errors);
    } else {
        EXPECT_FALSE(ok);
        // The whole message has to match, but other errors may stand beside it.
        EXPECT_NE(std::find(errors.begin(), errors.end(), GetParam().error), errors.end())
            << "wanted: " << GetParam().error << "\ngot:\n"
            << joined(errors);
    }
}

// The upper bounds are accepted values: 5184000 frames is 86400 seconds at 60 a second. 4294967297
// is 2^32 + 1, which cut to 32 bits would be 1 and pass the range check. The s suffix on the NUL
// case keeps the bytes after \0; a plain literal would end at "frames 2", a sound line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptCheck,
    ::testing::Values(
        CheckCase{"infinite wait", "wait inf\n", "s:1: \"inf\" is not a finite number"},
        CheckCase{"NaN wait", "frames 1\nwait nan\n", "s:2: \"nan\" is not a number"},
        CheckCase{"huge wait", "wait 1e300\n",
                  "s:1: \"1e300\" is out of range (0 to 86400 seconds)"},
        CheckCase{"negative wait", "wait -1\n", "s:1: \"-1\" is out of range (0 to 86400 seconds)"},
        CheckCase{"a day of waiting", "wait 86400\n", ""},
        CheckCase{"frames that wrap an int", "frames 4294967297\n",
                  "s:1: \"4294967297\" is out of range (0 to 5184000)"},
        CheckCase{"frames past a 64-bit number", "frames 99999999999999999999\n",
                  "s:1: \"99999999999999999999\" is out of range (0 to 5184000)"},
        CheckCase{"a day of frames", "frames 5184000\n", ""},
        CheckCase{"infinite clock step", "clock.advance inf\n",
                  "s:1: \"inf\" is not a finite number"},
        CheckCase{"NUL inside a line", "wait 1\nframes 2\0 0\n"s, "s:2: a NUL byte in the line"},
        CheckCase{"byte-order mark before the first command", "\xEF\xBB\xBFwait 1\nframes 1\n", ""},
        CheckCase{"byte-order mark alone on line 1", "\xEF\xBB\xBF\nwait 1\n", ""},
        CheckCase{"byte-order mark later is not a mark", "wait 1\n\xEF\xBB\xBFwait 1\n",
                  "s:2: unknown command \"\xEF\xBB\xBFwait\""}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores here, so "NaN wait" becomes
        // NaN_wait. Two descriptions differing only in punctuation would clash.
        std::string n = info.param.what;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// Opening a pipe that has no writer blocks by default, so a loader that simply opened the path
// could hang here instead of failing.
TEST(ScriptFile, OnlyARegularFileIsAScript) {
    dm::registerEverythingOnce();
    game_test::DataDir dir("script");
    const std::string fifo = (dir.path / "pipe").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string file = dir.write("ok.script", "wait 1\n");
    struct Row {
        std::string path;
        std::string error;
    };
    for (const Row& row : {Row{dir.str(), dir.str() + ": not a regular file"},
                           Row{fifo, fifo + ": not a regular file"},
                           Row{(dir.path / "missing").string(),
                               (dir.path / "missing").string() + ": cannot read the script"},
                           Row{file, ""}}) {
        ScriptRunner r;
        std::vector<std::string> errors;
        EXPECT_EQ(r.load(row.path, &errors), row.error.empty()) << row.path;
        // Stricter than the parse cases: exactly one error and no other, or none for the sound
        // file.
        EXPECT_EQ(joined(errors), row.error.empty() ? "" : row.error + "\n") << row.path;
    }
}

struct ScriptSceneTest : GameFixture {};

// A loading screen's load lands on the very frame the script asks for its own scene.
TEST_F(ScriptSceneTest, SceneWaitsForTheNamedSceneWhenAnotherLoadLandsFirst) {
    eng::World::current().registerScene("ScriptRaceLoading", 9400, [] {});
    eng::World::current().registerScene("ScriptRaceWanted", 9401, [] {});
    ASSERT_NE(world->loadSceneAsync("ScriptRaceLoading"), nullptr);
    frames(2);  // the load is one frame from activation
    ScriptRunner r;
    std::vector<std::string> errors;
    ASSERT_TRUE(r.loadText("scene ScriptRaceWanted\nexpect.scene ScriptRaceWanted\n", "s", &errors))
        << joined(errors);
    // Ticking before the frame lets the scene command start while the other load is still pending.
    // If it took that load's arrival for its own, expect.scene would find ScriptRaceLoading and
    // fail. The cap of 100 turns a stuck script into a failed check.
    for (int i = 0; i < 100 && !r.finished(); ++i) {
        r.tick();
        frames(1);
    }
    // Checked as well as the failures, since a script that never got to expect.scene could have
    // none to report.
    EXPECT_TRUE(r.finished());
    EXPECT_EQ(joined(r.failures()), "");
    EXPECT_EQ(world->activeSceneName(), "ScriptRaceWanted");
}

}  // namespace
