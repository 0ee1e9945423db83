// The level file check: the game's own file is sound, each kind of broken file is reported
// with its file, mission, level and field, and text that is not JSON is a fault, not a throw.
#include <gtest/gtest.h>

#include <functional>

#include "TestLevelFile.h"
#include "battle/LevelCheck.h"
#include "battle/LevelFile.h"
#include "scenes/BattleScene.h"
#include "support/RunGame.h"

using namespace dm;
using battle_test::goodFile;
using nlohmann::json;

namespace {

// Serves as the template lookup that LevelCheck::check takes as a callback. The comparison is
// exact, so "dragon" in the table below is refused and would be reported with its place.
bool knownTemplate(const std::string& n) {
    return n == "wave_soldier" || n == "tank" || n == "humvee" || n == "helicopter" ||
           n == "enemy_ship";
}

// Dumps the document to text and reads it back, so an edit made to the JSON goes through the
// reader as a file would. The result comes from one stage only: the checker's faults appear just
// when the reader had none. A case that trips the reader therefore can't also expect a line from
// the checker.
std::vector<std::string> faultsOf(const json& doc) {
    std::vector<std::string> faults;
    LevelFile f = LevelFileReader::parse(doc.dump(), "t.json", &faults);
    if (faults.empty()) faults = LevelCheck::check(f, "t.json", knownTemplate);
    return faults;
}

// Puts one fault on each line for the failure messages; an empty list gives an empty text.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& l : v) s += l + "\n";
    return s;
}

// Returns a reference into the document, so writing through it edits the caller's copy. It must be
// taken afresh after the levels list grows, because a push_back may move the entries.
json& level1(json& doc) {
    return doc["missions"][0]["levels"][0];
}

}  // namespace

// Reader faults stop the test first, since judging a file that was only partly read would bury the
// real cause under follow-on faults.
TEST(LevelCheck, TheGamesLevelFileIsSoundInEveryLevel) {
    std::vector<std::string> faults;
    const std::string path = LevelFileReader::defaultPath();
    LevelFile f = LevelFileReader::read(path, &faults);
    ASSERT_TRUE(faults.empty()) << joined(faults);
    // The second call, in the message, runs only when the expectation fails.
    EXPECT_TRUE(checkLevelFileForBattle(f, path).empty())
        << joined(checkLevelFileForBattle(f, path));
    ASSERT_EQ(f.missions.size(), 2u);
    for (const MissionDef& m : f.missions) {
        // This has to be an ASSERT: levels[14] below would read past the end of a shorter list.
        ASSERT_EQ(m.levels.size(), 15u);
        // Soldiers only at first, armour from level 3, helicopters from level 8.
        EXPECT_EQ(m.levels[0].tankParams->enemiesCount, 0);
        EXPECT_GT(m.levels[3].tankParams->enemiesCount, 0);
        // Indexes count from 0, so these two lines look at levels 7 and 8 and fix the first
        // helicopters between them. The tank lines look at levels 1 and 4 and leave open which
        // level in between brings the first tank.
        EXPECT_EQ(m.levels[6].HeliParams->enemiesCount, 0);
        EXPECT_GT(m.levels[7].HeliParams->enemiesCount, 0);
        EXPECT_EQ(m.levels[0].NumberOfBase, 1);
        EXPECT_GE(m.levels[14].NumberOfBase, 2);
        // The last level must give strictly less time than the first; the levels between them are
        // not compared.
        EXPECT_GT(m.levels[0].levelTime, m.levels[14].levelTime);
    }
}

// The baseline for the table below: each case there makes its edit on this same document, so a
// fault found here would appear in their reports too.
TEST(LevelCheck, ASmallSoundFilePasses) {
    EXPECT_TRUE(faultsOf(goodFile()).empty()) << joined(faultsOf(goodFile()));
}

// One edit to the sound file and the line it must produce. The line is compared whole, so
// rewording a message in the reader or the checker means changing it here as well.
struct BrokenCase {
    // Also becomes the test's name, so it must stay unique after its spaces and punctuation have
    // turned into underscores.
    const char* what;
    std::function<void(json&)> breakIt;
    const char* fault;  // a line of the report (exactly)
};

class LevelCheckBroken : public ::testing::TestWithParam<BrokenCase> {};

// Looks for the wanted line anywhere in the report and tolerates others, because one edit can
// upset several rules at once. Every case starts from a new goodFile(), so no edit carries over to
// the next.
TEST_P(LevelCheckBroken, NamesTheFault) {
    json doc = goodFile();
    GetParam().breakIt(doc);
    auto faults = faultsOf(doc);
    EXPECT_NE(std::find(faults.begin(), faults.end(), GetParam().fault), faults.end())
        << "wanted: " << GetParam().fault << "\ngot:\n"
        << joined(faults);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelCheckBroken,
    ::testing::Values(
        BrokenCase{"too few chunk groups for the waves",
                   [](json& d) {
                       // The same index is erased twice because the list closes up after the first
                       // erase: of three groups, 1 goes, the old 2 becomes 1 and goes too, and one
                       // group is left for two waves.
                       level1(d)["chunks"].erase(1);
                       level1(d)["chunks"].erase(1);
                   },
                   "t.json: mission 1 level 1: chunks: 1 groups, the waves need 2"},
        BrokenCase{"first group smaller than the first wave",
                   [](json& d) { level1(d)["enemiesInFirstWave"] = 4; },
                   "t.json: mission 1 level 1: chunks[0]: 3 points, enemiesInFirstWave needs 4"},
        BrokenCase{"wave thresholds missing",
                   [](json& d) { level1(d)["waveGenerationCount"] = json::array({0}); },
                   "t.json: mission 1 level 1: waveGenerationCount: 1 entries, the 2 soldier waves "
                   "need 2"},
        BrokenCase{"a wave that can never start",
                   [](json& d) {
                       // The first wave puts 3 soldiers out and the next waits for 4 kills. The
                       // count can't get there, so the level would stall; a threshold of 3 is the
                       // highest that could still be met.
                       level1(d)["waveGenerationCount"] = json::array({0, 4});
                   },
                   "t.json: mission 1 level 1: waveGenerationCount: wave 1 starts at 4 soldier "
                   "kills but only 3 are out by then"},
        BrokenCase{
            "soldiers that never all come", [](json& d) { level1(d)["totalEnemies"] = 12; },
            "t.json: mission 1 level 1: totalEnemiesWaves: only 6 of the 10 soldiers ever come"},
        BrokenCase{"fewer soldiers than vehicles", [](json& d) { level1(d)["totalEnemies"] = 1; },
                   "t.json: mission 1 level 1: totalEnemies: 1 is less than the 2 vehicles"},
        BrokenCase{"tank record missing", [](json& d) { level1(d).erase("tankParams"); },
                   "t.json: mission 1 level 1: tankParams: missing"},
        BrokenCase{"helicopter record missing", [](json& d) { level1(d).erase("HeliParams"); },
                   "t.json: mission 1 level 1: HeliParams: missing"},
        BrokenCase{
            "too few initial tank points",
            [](json& d) { level1(d)["tankParams"]["initialCount"] = 2; },
            "t.json: mission 1 level 1: tankParams.initialMeta: 1 points, initialCount needs 2"},
        BrokenCase{
            "tank wave lists too short",
            [](json& d) { level1(d)["tankParams"]["enemiesInWaveArray"] = json::array({0}); },
            "t.json: mission 1 level 1: tankParams.enemiesInWaveArray: 1 entries, the 2 waves need "
            "2"},
        BrokenCase{"no tank wave points",
                   [](json& d) { level1(d)["tankParams"]["wavesMeta"] = json::array(); },
                   "t.json: mission 1 level 1: tankParams.wavesMeta: 0 points, the waves need 1"},
        BrokenCase{"a spawn point that does not exist",
                   [](json& d) { level1(d)["chunks"][0][1]["at"] = "nowhere"; },
                   "t.json: mission 1 level 1: chunks[0][1].at: no point named \"nowhere\""},
        BrokenCase{
            "a template that does not exist",
            [](json& d) { level1(d)["chunks"][0][2]["template"] = "dragon"; },
            "t.json: mission 1 level 1: chunks[0][2].template: no template named \"dragon\""},
        BrokenCase{
            "a vehicle path that does not exist",
            [](json& d) { level1(d)["tankParams"]["initialMeta"][0]["path"] = "sky"; },
            "t.json: mission 1 level 1: tankParams.initialMeta[0].path: no path named \"sky\""},
        BrokenCase{"a soldier without a firing spot",
                   [](json& d) { level1(d)["chunks"][1][0].erase("destination"); },
                   "t.json: mission 1 level 1: chunks[1][0].destination: no point given"},
        BrokenCase{"no player spawn point",
                   [](json& d) { level1(d)["playerSpawningPoints"] = json::array(); },
                   "t.json: mission 1 level 1: playerSpawningPoints: no point given"},
        BrokenCase{"more bases to lose than the level has",
                   [](json& d) { level1(d)["NumberOfBase"] = 2; },
                   "t.json: mission 1 level 1: NumberOfBase: 2 bases to lose, the level has 1"},
        BrokenCase{"a base that is not on the battlefield",
                   [](json& d) { level1(d)["bases"] = json::array({"castle"}); },
                   "t.json: mission 1 level 1: bases[0]: no base named \"castle\""},
        BrokenCase{"a number where a count belongs",
                   [](json& d) { level1(d)["levelTime"] = "long"; },
                   "t.json: mission 1 level 1: levelTime: not a number"},
        BrokenCase{"a path through a point that does not exist",
                   [](json& d) { d["paths"]["road"][2] = "gone"; },
                   "t.json: paths.road[2]: no point named \"gone\""},
        BrokenCase{
            "yaw limits without three entries",
            [](json& d) { d["scene"]["MinimunX"] = json::array({-60}); },
            "t.json: scene.MinimunX: the yaw limits need three entries each (centre, left, right)"},
        BrokenCase{"a barrel on a point that does not exist",
                   [](json& d) {
                       // The first entry is a real point, so the report has to give index 1 and
                       // not merely the list.
                       level1(d)["barrels"] = json::array({"d1", "pond"});
                   },
                   "t.json: mission 1 level 1: barrels[1]: no point named \"pond\""},
        BrokenCase{"a crate where a barrel stands",
                   [](json& d) {
                       // The fault lands on the crate, not on the barrel that took "d1" first.
                       // With "d2" ahead of it, the reported index must be the one in the crates
                       // list.
                       level1(d)["barrels"] = json::array({"d1"});
                       level1(d)["crates"] = json::array({"d2", "d1"});
                   },
                   "t.json: mission 1 level 1: crates[1]: \"d1\" already holds an obstacle"},
        BrokenCase{"more barrels than the field takes",
                   [](json& d) {
                       // 25 entries are one more than the limit of 24. They all name the same
                       // point, which may bring further faults, but only the line about the count
                       // is looked for.
                       level1(d)["barrels"] = json::array();
                       for (int i = 0; i < 25; ++i) level1(d)["barrels"].push_back("s1");
                   },
                   "t.json: mission 1 level 1: barrels: 25 entries, at most 24"},
        BrokenCase{"barrels that are not a list of points",
                   [](json& d) { level1(d)["barrels"] = "d1"; },
                   "t.json: mission 1 level 1: barrels: not a list"},
        BrokenCase{"no missions", [](json& d) { d["missions"] = json::array(); },
                   "t.json: missions: no mission"}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter's name, so "no
        // missions" becomes "no_missions".
        std::string n = info.param.what;
        // The cast matters because isalnum is undefined for a negative value, which a plain char
        // may hold.
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// Covers text that breaks off as well as "[1, 2, 3]", which is valid JSON but has a list at the
// top where a level file has an object.
TEST(LevelCheck, TextThatIsNotJsonIsReportedNotThrown) {
    for (const char* text : {"", "not json at all", "{\"missions\": [", "[1, 2, 3]"}) {
        std::vector<std::string> faults;
        LevelFile f;
        // f is declared outside the macro so that the result can still be looked at after the
        // statement has run.
        ASSERT_NO_THROW(f = LevelFileReader::parse(text, "bad.json", &faults)) << text;
        ASSERT_FALSE(faults.empty()) << text;
        // rfind with position 0 can match only at the very start, which makes this a test for the
        // prefix.
        EXPECT_EQ(faults[0].rfind("bad.json: ", 0), 0u) << faults[0];
        EXPECT_TRUE(f.missions.empty());
    }
    std::vector<std::string> faults;
    LevelFileReader::read("/nonexistent-folder/levels.json", &faults);
    // Exactly one fault for a file that can't be opened. The ASSERT also guards the access to
    // faults[0] on the next line.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("cannot open"), std::string::npos);
}

// The last two arguments of check are mission and level, counted from 1. Level 2 is broken and
// level 1 is sound, so asking for 1, 1 must give nothing and asking for 1, 2 must give the fault.
TEST(LevelCheck, OnlyTheAskedLevelIsJudgedForABattle) {
    json doc = goodFile();
    doc["missions"][0]["levels"].push_back(battle_test::goodLevel());
    // Index 1 is the level just added, reported as level 2.
    doc["missions"][0]["levels"][1]["NumberOfBase"] = 0;
    std::vector<std::string> faults;
    LevelFile f = LevelFileReader::parse(doc.dump(), "t.json", &faults);
    EXPECT_TRUE(LevelCheck::check(f, "t.json", knownTemplate, 1, 1).empty());
    // Comparing the whole list proves that the broken level gives this one fault and no other.
    EXPECT_EQ(LevelCheck::check(f, "t.json", knownTemplate, 1, 2),
              std::vector<std::string>{"t.json: mission 1 level 2: NumberOfBase: 0 is below 1"});
    // The file has a single mission, so asking for the second gives a fault instead of an access
    // past the end.
    EXPECT_EQ(LevelCheck::check(f, "t.json", knownTemplate, 2, 1),
              std::vector<std::string>{"t.json: mission 2 level 1: no such level in the file"});
}

namespace {

// Runs the game with "levels" put in front of the given arguments. The list is taken by value, so
// the insertion stays local.
game_test::GameRun levelsTool(std::vector<std::string> args) {
    args.insert(args.begin(), "levels");
    return game_test::runGame(args);
}

}  // namespace

// Scripts can tell three outcomes apart by exit code: 0 for a sound file, 1 for a file with faults
// and 2 for a subcommand the tool doesn't know.
TEST(LevelsTool, ExitsZeroOnASoundFileAndOneWithAFaultPerLine) {
    battle_test::TempDir dir;
    game_test::GameRun good = levelsTool({"check", dir.write("good.json", goodFile().dump())});
    EXPECT_EQ(good.code, 0) << good.all();
    EXPECT_NE(good.all().find("sound (1 missions, 1 levels)"), std::string::npos) << good.all();

    json doc = goodFile();
    // The two edits are made in the opposite order to the report below, which lists the spawn
    // point before the base count. The order of the lines is thus the checker's own.
    level1(doc)["NumberOfBase"] = 3;
    level1(doc)["chunks"][0][0]["at"] = "nowhere";
    const std::string bad = dir.write("bad.json", doc.dump());
    game_test::GameRun broken = levelsTool({"check", bad});
    EXPECT_EQ(broken.code, 1);
    // The whole output is compared, so any extra line, such as a heading or a summary, would fail
    // this.
    EXPECT_EQ(broken.all(),
              bad + ": mission 1 level 1: chunks[0][0].at: no point named \"nowhere\"\n" + bad +
                  ": mission 1 level 1: NumberOfBase: 3 bases to lose, the level has 1\n");

    game_test::GameRun garbage =
        levelsTool({"check", dir.write("garbage.json", "levels? what levels")});
    // Text that can't be read as a level file ends with the same code as a file with faults, not
    // with the code for a wrong subcommand.
    EXPECT_EQ(garbage.code, 1);
    EXPECT_NE(garbage.all().find("garbage.json: not a JSON level file"), std::string::npos)
        << garbage.all();

    EXPECT_EQ(levelsTool({"check"}).code, 0);  // the game's own file
    EXPECT_EQ(levelsTool({"frobnicate"}).code, 2);
}
