// The game binary as a player and a script see it: the headless run, the summary line,
// the prefs tool and scripts that pass and fail.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunGame.h"

namespace fs = std::filesystem;
using game_test::GameRun;
using game_test::runGame;

namespace {

// gtest builds a new fixture for each test, so every test has its own data folder object, while
// the game runs inside one test share that folder: what one process stores, a later one reads.
// Tests that need another folder, or an empty name, call runGame directly.
struct AppTest : ::testing::Test {
    game_test::DataDir data{"app"};
    // Initialised from data, so it has to stay declared after it.
    fs::path dir = data.path;
    // Runs the game with this test's own data folder.
    GameRun game(std::vector<std::string> args) { return runGame(game_test::withData(data, args)); }
    // The file name is fixed, so a test with two scripts has to run the first before it writes the
    // second.
    std::string script(const std::string& text) { return data.write("test.script", text); }
};

}  // namespace

TEST_F(AppTest, HeadlessRunReachesTheMenuAndPrintsItsSummary) {
    // The splash first; the menu five seconds after start-up.
    GameRun r = game({"--headless", "--quit-after", "4.9", "--summary"});
    ASSERT_EQ(r.code, 0) << r.out;
    // parse takes the whole of stdout, so log text printed beside the summary would make it throw.
    EXPECT_EQ(nlohmann::json::parse(r.out)["scene"], "Splash") << r.out;
    r = game({"--headless", "--quit-after", "6", "--summary"});
    ASSERT_EQ(r.code, 0) << r.out;
    auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["scene"], "MainMenu");
    // 360 frames for 6 seconds is a step of 1/60 s. The exact count can hold on a slow machine
    // only because game time follows the frames and not the wall clock.
    EXPECT_EQ(j["frames"], 360);
    // 1/60 has no exact binary form, so the time is compared with a small tolerance.
    EXPECT_NEAR(j["game_time"].get<double>(), 6.0, 1e-6);
    EXPECT_TRUE(j.contains("wall_ms"));

    GameRun get = game({"prefs", "get", "unlockedMissions"});
    EXPECT_EQ(get.code, 0);
    EXPECT_EQ(get.out, "1_1\n");
}

TEST_F(AppTest, PrefsTool) {
    EXPECT_EQ(game({"prefs", "set", "coins", "int", "250"}).code, 0);
    EXPECT_EQ(game({"prefs", "set", "ratio", "float", "0.5"}).code, 0);
    EXPECT_EQ(game({"prefs", "set", "name", "string", "hello"}).code, 0);
    EXPECT_EQ(game({"prefs", "get", "coins"}).out, "250\n");
    EXPECT_EQ(game({"prefs", "get", "ratio"}).out, "0.5\n");
    GameRun list = game({"prefs", "list"});
    // Sorted by key, not in the order they were set: name comes before ratio although ratio was
    // stored first.
    EXPECT_EQ(list.out, "coins\tint\t250\nname\tstring\thello\nratio\tfloat\t0.5\n");
    GameRun missing = game({"prefs", "get", "nothing"});
    // An absent key gives 1, which a caller can tell from the 2 of a refused value below.
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(game({"prefs", "set", "coins", "int", "twelve"}).code, 2) << "a bad value is refused";
    EXPECT_EQ(game({"prefs", "get", "coins"}).out, "250\n") << "and changes nothing";
    EXPECT_EQ(game({"prefs", "delete", "coins"}).code, 0);
    EXPECT_EQ(game({"prefs", "get", "coins"}).code, 1);
    EXPECT_EQ(game({"prefs", "reset"}).code, 0);
    EXPECT_EQ(game({"prefs", "list"}).out, "");
}

TEST_F(AppTest, ScriptsPassAndFailByLine) {
    // The menu comes at about five seconds, so until 6 repeats the scene check with a second to
    // spare. The word absent stands for a key that is not stored, and above compares as numbers
    // even when the stored type is string: 12.5 is over 12.
    std::string ok = script(
        "# the first start\n"
        "until 6 expect.scene MainMenu\n"
        "wait 1\n"
        "expect.scene MainMenu\n"
        "expect.prefs unlockedMissions 1_1\n"
        "prefs.set sound int 1\n"
        "expect.prefs sound 1\n"
        "expect.prefs nothing absent\n"
        "expect.clip menu_music\n"
        "until 5 expect.text Main Menu\n"
        "prefs.set gold string 12.5\n"
        "expect.prefs.above gold 12\n");
    GameRun r = game({"--headless", "--script", ok});
    EXPECT_EQ(r.code, 0) << r.all();

    std::string bad = script(
        "until 6 expect.scene MainMenu\n"
        "expect.prefs unlockedMissions 2_1\n"
        "expect.scene MainMenu\n"
        "expect.scene Store\n"
        "until 0.5 expect.scene Store\n"
        "expect.prefs.above unlockedMissions 0\n"
        "expect.prefs.above nothing 0\n");
    r = game({"--headless", "--script", bad});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.all().find(":2: expect.prefs unlockedMissions 2_1: stored value is 1_1"),
              std::string::npos)
        << r.all();
    EXPECT_NE(r.all().find(":4: expect.scene Store: scene is MainMenu"), std::string::npos)
        << r.all();
    EXPECT_EQ(r.all().find(":3:"), std::string::npos) << "a held expectation is not printed";
    EXPECT_NE(r.all().find(":5: until 0.5 expect.scene Store: still not so after 0.5 s: scene is "
                           "MainMenu"),
              std::string::npos)
        << r.all();
    // The whole value has to be a number. Reading only the leading digit of 1_1 would give 1,
    // which is above 0, and the line would pass.
    EXPECT_NE(r.all().find(":6: expect.prefs.above unlockedMissions 0: stored value 1_1 is not a "
                           "number"),
              std::string::npos)
        << r.all();
    EXPECT_NE(r.all().find(":7: expect.prefs.above nothing 0: the key is absent"),
              std::string::npos)
        << r.all();
}

TEST_F(AppTest, MalformedScriptsFailBeforeTheyRun) {
    std::string bad = script(
        "wait one\n"
        "fly away\n"
        "prefs.set k bool 1\n"
        "until 2 wait 1\n"
        "until soon expect.scene MainMenu\n"
        "until 2 expect.screen two\n"
        "quit\n");
    GameRun r = game({"--headless", "--summary", "--script", bad});
    EXPECT_NE(r.code, 0);
    EXPECT_NE(r.all().find(":1: \"one\" is not a number"), std::string::npos) << r.all();
    EXPECT_NE(r.all().find(":2: unknown command \"fly\""), std::string::npos) << r.all();
    EXPECT_NE(r.all().find(":3: type must be int, float or string"), std::string::npos) << r.all();
    EXPECT_NE(r.all().find(":4: until repeats an expectation (expect.*), not \"wait\""),
              std::string::npos)
        << r.all();
    EXPECT_NE(r.all().find(":5: \"soon\" is not a number"), std::string::npos) << r.all();
    EXPECT_NE(r.all().find(":6: \"two\" is not a number"), std::string::npos) << r.all();
    EXPECT_EQ(r.all().find("\"frames\""), std::string::npos) << "the game never started";
}

TEST_F(AppTest, DirectSceneStartAndClockCommands) {
    // With --scene the menu is the first scene, so its check needs no until. quit ends the script
    // at once: the check after it would fail and make the exit code 1 if it were reached.
    std::string s = script(
        "clock.set 2026-12-24T10:00:00\n"
        "clock.advance 3600\n"
        "expect.scene MainMenu\n"
        "frames 3\n"
        "quit\n"
        "expect.scene NeverReached\n");
    GameRun r = game({"--headless", "--scene", "MainMenu", "--summary", "--script", s});
    EXPECT_EQ(r.code, 0) << r.out;
    auto j = nlohmann::json::parse(r.out);
    // Only the frames command adds to the count. Advancing the clock by 3600 seconds is not played
    // through, which would take 216000 frames at 60 a second.
    EXPECT_EQ(j["frames"], 3);
}

TEST_F(AppTest, CorruptSettingsAreMovedAsideNotLost) {
    { std::ofstream(dir / "prefs.db") << "this is not a database, it is a player's old file"; }
    GameRun r = game({"--headless", "--quit-after", "0.5"});
    EXPECT_EQ(r.code, 0) << r.all();
    EXPECT_NE(r.all().find("corrupt"), std::string::npos) << r.all();
    int moved = 0;
    // rfind with position 0 can match only at the start, so this is a starts-with test; what
    // follows the prefix is left open.
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) ++moved;
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(game({"prefs", "get", "unlockedMissions"}).out, "1_1\n");
    std::ifstream logf(dir / "drenmoor.log");
    std::string log((std::istreambuf_iterator<char>(logf)), {});
    EXPECT_NE(log.find("corrupt"), std::string::npos) << log;
}

TEST_F(AppTest, TapsFindMenuButtonsByNameOrActionAndFailuresNameTheLine) {
    std::string s = script(
        "until 6 expect.scene MainMenu\n"
        "expect.text Main Menu\n"
        "tap SettingsButton\n"
        "expect.screen 3\n"
        "tap Back   # the button's action text finds it too\n"
        "expect.screen 0\n"
        "expect.clip button_click\n"
        "expect.visible MainMenuScreen\n"
        "expect.hidden NoSuchPanel\n"
        "tap NoSuchButton\n"
        "expect.text Presses: 9\n"
        "expect.screen 4\n");
    GameRun r = game({"--headless", "--script", s});
    EXPECT_EQ(r.code, 1) << r.all();
    EXPECT_NE(r.all().find(":10: tap NoSuchButton: no visible, interactable button NoSuchButton"),
              std::string::npos)
        << r.all();
    EXPECT_NE(r.all().find(":11: expect.text Presses: 9: visible texts:"), std::string::npos)
        << r.all();
    EXPECT_NE(r.all().find("\"Main Menu\""), std::string::npos) << r.all();
    EXPECT_NE(r.all().find(":12: expect.screen 4: screen is 0"), std::string::npos) << r.all();
    EXPECT_EQ(r.all().find(":4:"), std::string::npos) << "settings opened: " << r.all();
    EXPECT_EQ(r.all().find(":6:"), std::string::npos) << "and closed again: " << r.all();
}

TEST_F(AppTest, DragsKeysAndTouchesRunThroughTheInput) {
    // A headless run has no window to picture, so the fourth line must fail with that reason
    // rather than pass and leave no file.
    std::string s = script(
        "touch 960 540 0.2\n"
        "drag 100 100 800 600 0.5\n"
        "key Escape\n"
        "screenshot " +
        (dir / "x.png").string() + "\n");
    GameRun r = game({"--headless", "--script", s});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.all().find(":4: screenshot"), std::string::npos) << r.all();
    EXPECT_NE(r.all().find("screenshot needs the window"), std::string::npos) << r.all();
}

// Window mode needs a display (CI starts Xvfb); without one the test says so and skips.
TEST_F(AppTest, WindowScreenshotIsARealPicture) {
    // Checked before any run, since both runs below leave out --headless and need a window.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    fs::path png = dir / "menu.png";
    GameRun r = game({"--screenshot", png.string(), "--after", "6.5"});
    ASSERT_EQ(r.code, 0) << r.all();
    ASSERT_TRUE(fs::exists(png));
    std::ifstream f(png, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(f)), {});
    // A PNG signature is 8 bytes long. The size is asserted first because substr throws when its
    // start lies past the end.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_GT(bytes.size(), 40000u) << "a rendered scene compresses far worse than a blank frame";

    // A fresh profile is greeted by the daily bonus a second into the menu: it is closed first.
    std::string s = script(
        "until 6 expect.scene MainMenu\n"
        "wait 1.5\n"
        "tap BonusClose\n"
        "tap SettingsButton\n"
        "expect.text SETTINGS\n"
        "screenshot " +
        (dir / "scripted.png").string() + "\n");
    r = game({"--script", s});
    EXPECT_EQ(r.code, 0) << r.all();
    EXPECT_TRUE(fs::exists(dir / "scripted.png"));
}

// A data folder the player may not write: the game says so and plays on with settings kept in
// memory (run as an unprivileged user, since root writes anywhere).
TEST_F(AppTest, AnUnwritableDataFolderIsReportedAndTheGameStillRuns) {
    fs::path locked = dir / "locked";
    fs::create_directories(locked);
    // Others get execute alone on the parent: enough for the unprivileged user to pass through to
    // locked, where a refusal higher up would test the wrong folder.
    fs::permissions(dir, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // No one keeps the write bit, so the game can look into this folder but cannot create inner in
    // it.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    game_test::RunOptions asNobody;
    asNobody.unprivileged = true;
    GameRun r = runGame({"--headless", "--quit-after", "6", "--summary", "--data-dir",
                         (locked / "inner").string()},
                        asNobody);
    EXPECT_EQ(r.code, 0) << r.all();
    EXPECT_NE(r.err.find("settings will not be kept"), std::string::npos) << r.all();
    EXPECT_EQ(r.summary()["scene"], "MainMenu") << r.all();
    EXPECT_FALSE(fs::exists(locked / "inner"));
}

// Options added to a valid command line, and the text expected within stderr for them. args needs
// at least two entries, since the failure message reads the first two.
struct BadOption {
    std::vector<std::string> args;
    const char* message;  // on stderr
};

// Each is refused before the game starts: exit code 2, the reason, and no summary.
TEST_F(AppTest, OptionsOutOfRangeAreRefusedWithTheReason) {
    // nan and inf are spellings that common number parsers accept, so a check for negative values
    // alone would not be enough. Without --mission the level is held against mission 1.
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer can hold.
    const BadOption cases[] = {
        {{"--quit-after", "nan"}, "--quit-after needs seconds (0 or more)"},
        {{"--quit-after", "inf"}, "--quit-after needs seconds (0 or more)"},
        {{"--quit-after", "-2"}, "--quit-after needs seconds (0 or more)"},
        {{"--after", "nan"}, "--after needs seconds (0 or more)"},
        {{"--level", "99"}, "--level 99: mission 1 has levels 1 to 15"},
        {{"--mission", "2", "--level", "16"}, "--level 16: mission 2 has levels 1 to 15"},
        {{"--mission", "99"}, "--mission 99: the game has missions 1 to 2"},
        {{"--scene", "Drenmoor", "--level", "99", "--autoplay"},
         "--level 99: mission 1 has levels 1 to 15"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number from 0"},
        {{"--autoplay", "--battles", "-1"}, "--battles needs a whole number from 0"},
        {{"--autoplay", "--battles", "ten"}, "--battles needs a whole number from 0"},
        {{"--autoplay", "--battles"}, "--battles needs a whole number from 0"},
        {{"--battles", "3"}, "--battles is for the bot's campaign (add --autoplay)"},
    };
    for (const BadOption& c : cases) {
        // The short --quit-after ends the run soon if a bad option is accepted by mistake. Some
        // cases give --quit-after again, and that value has to be refused although the first one
        // was good.
        std::vector<std::string> args = {"--headless", "--summary", "--quit-after", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        GameRun r = game(args);
        EXPECT_EQ(r.code, 2) << c.args[0] << " " << c.args[1] << "\n" << r.all();
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.all();
        EXPECT_EQ(r.out, "") << "the game never started";
    }
    // An empty folder name is not the home folder.
    GameRun r = runGame({"--headless", "--summary", "--quit-after", "1", "--data-dir", ""});
    EXPECT_EQ(r.code, 2) << r.all();
    EXPECT_NE(r.err.find("--data-dir needs a directory"), std::string::npos) << r.all();
    // The settings tool refuses it the same way.
    GameRun tool = runGame({"prefs", "--data-dir", "", "list"});
    EXPECT_EQ(tool.code, 2) << tool.all();
    EXPECT_NE(tool.err.find("--data-dir needs a directory"), std::string::npos) << tool.all();

    // The largest accepted values: the seed is 2^64 - 1, one below the refused one, and 15 is the
    // last level of mission 2.
    GameRun edge = game({"--headless", "--summary", "--quit-after", "0.1", "--seed",
                         "18446744073709551615", "--mission", "2", "--level", "15"});
    EXPECT_EQ(edge.code, 0) << edge.all();
}
