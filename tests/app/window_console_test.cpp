// The console and the window's frames as a player sees them: F3 shows the frame rate, a
// machine without a working sound device gets the game's one warning on stderr and nothing
// from the sound library, and a window run's summary reports its frame times.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/FramePacer.h"
#include "support/RunGame.h"

using game_test::GameRun;
using game_test::runGame;

namespace {

struct WindowConsole : ::testing::Test {
    game_test::DataDir data{"console"};
    GameRun game(std::vector<std::string> args) { return runGame(game_test::withData(data, args)); }
    std::string script(const std::string& text) { return data.write("test.script", text); }
};

std::vector<std::string> linesOf(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string l; std::getline(in, l);)
        if (!l.empty()) out.push_back(l);
    return out;
}

// Sets an environment variable for the life of the object.
struct EnvVar {
    std::string name;
    EnvVar(std::string n, const std::string& v) : name(std::move(n)) {
        ::setenv(name.c_str(), v.c_str(), 1);
    }
    ~EnvVar() { ::unsetenv(name.c_str()); }
};

}  // namespace

// F3 shows the frame rate in the battle and in the menu; it is off until pressed.
TEST_F(WindowConsole, F3ShowsTheFrameRate) {
    const std::string fps = "expect.text 60 fps (16.7 ms)\n";
    GameRun r = game({"--headless", "--scene", "Drenmoor", "--script",
                      script("wait 1\nkey F3\nwait 0.6\n" + fps + "key F3\nkey F3\nframes 2\n" +
                             fps + "scene MainMenu\nwait 0.6\n" + fps)});
    EXPECT_EQ(r.code, 0) << r.all();
    r = game({"--headless", "--script", script("wait 1\n" + fps)});
    EXPECT_EQ(r.code, 1) << "shown without F3: " << r.all();
}

// ALSA without a usable device: the sound library's own complaints stay off the console; the
// game says in one line that it plays silently. The ALSA configuration names a device that
// does not exist, so the open fails on any machine.
TEST_F(WindowConsole, AFailedSoundDeviceLeavesTheGamesOneWarningOnStderr) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    const std::string conf =
        data.write("asound.conf", "pcm.!default { type plug slave.pcm \"nosuchdevice\" }\n");
    EnvVar driver("SDL_AUDIODRIVER", "alsa");
    EnvVar alsa("ALSA_CONFIG_PATH", conf);
    GameRun r = game({"--screenshot", (data.path / "x.png").string(), "--after", "0.2"});
    ASSERT_EQ(r.code, 0) << r.all();
    const std::vector<std::string> lines = linesOf(r.err);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_NE(lines[0].find("drenmoor: warning: no sound device"), std::string::npos) << r.err;
    EXPECT_NE(lines[0].find("playing silently"), std::string::npos) << r.err;
}

// A window run's summary has the frame time percentiles, in order, and the frames are held to
// the display's rate (no more than its frames a second, with some slack for the clock).
TEST_F(WindowConsole, AWindowRunsSummaryReportsFrameTimePercentiles) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    GameRun r = game({"--quit-after", "2", "--summary"});
    ASSERT_EQ(r.code, 0) << r.all();
    nlohmann::json j = r.summary();
    ASSERT_TRUE(j.contains("frame_ms")) << r.out;
    const auto& f = j["frame_ms"];
    const double p50 = f["p50"], p95 = f["p95"], p99 = f["p99"], max = f["max"];
    EXPECT_GT(p50, 0.0);
    EXPECT_LE(p50, p95);
    EXPECT_LE(p95, p99);
    EXPECT_LE(p99, max);
    EXPECT_GE(p50, 1000.0 / 240.0) << "frames are held to the display";
    r = game({"--headless", "--quit-after", "0.5", "--summary"});
    EXPECT_FALSE(r.summary().contains("frame_ms")) << "headless frames are not timed";
}

// The pacer: where vsync holds it adds nothing; without it, or when a claimed vsync lets
// frames through far faster than the display, it holds each frame to the display's period.
TEST(FramePacer, HoldsFramesToTheDisplayWhereSwapsDoNotWait) {
    const double period = 1.0 / 60.0;
    struct Case {
        const char* what;
        bool vsync;
        double frameApart;  // seconds between swaps before any wait
        bool capsAtTheEnd;
    };
    for (const Case& c :
         {Case{"vsync that holds", true, period, false}, Case{"no vsync", false, 0.001, true},
          Case{"vsync claimed, not held", true, 0.001, true},
          Case{"no vsync, slow frames", false, 0.030, true}}) {
        SCOPED_TRACE(c.what);
        dm::FramePacer pacer(period, c.vsync);
        double now = 0.0, waited = 0.0;
        for (int i = 0; i < 120; ++i) {
            now += c.frameApart;
            const double w = pacer.afterSwap(now);
            EXPECT_GE(w, 0.0);
            EXPECT_LE(w, period + 1e-9);
            now += w;
            if (i >= 60) waited += w;
        }
        EXPECT_EQ(pacer.capping(), c.capsAtTheEnd);
        // Over the last 60 frames a capped pacer makes up the rest of each period.
        const double want = c.capsAtTheEnd ? std::max(0.0, period - c.frameApart) * 60 : 0.0;
        EXPECT_NEAR(waited, want, 1e-6);
    }
    dm::FrameTimes t;
    for (double ms : {10.0, 20.0, 30.0, 40.0}) t.add(ms);
    EXPECT_EQ(t.percentile(50), 20.0);
    EXPECT_EQ(t.percentile(95), 40.0);
    EXPECT_EQ(t.percentile(0), 10.0);
}
