// The level file's typed reading: values that do not fit their field are refused with their
// place in the file (never truncated or read as something else), unknown and duplicate keys
// are refused, the checker stays sound on records holding any int, and a seeded corpus of
// mutated copies of the game's own file never crashes the reader or the checker and has
// every known-bad mutation refused at the place it was made.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include "TestLevelFile.h"
#include "battle/LevelCheck.h"
#include "battle/LevelFile.h"
#include "platform/scene/Registries.h"
#include "scenes/BattleScene.h"

using namespace dm;
using battle_test::goodFile;
using nlohmann::json;

namespace {

// The template lookup for the test with extreme counts. The mutation corpus further down passes an
// eng::TemplateRegistry to the checker instead.
bool knownTemplate(const std::string& n) {
    return n == "wave_soldier" || n == "tank" || n == "humvee" || n == "helicopter";
}

// Takes text and not a JSON value, because some inputs here, such as duplicate keys or a file cut
// short, can't be held in a parsed document. Only the reader runs and the records it returns are
// dropped, so these faults never come from LevelCheck.
std::vector<std::string> readFaults(const std::string& text) {
    std::vector<std::string> faults;
    LevelFileReader::parse(text, "t.json", &faults);
    return faults;
}

// Used only in failure messages, to show the report that was actually given.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& l : v) s += l + "\n";
    return s;
}

// A reference into the caller's document; edits through it take effect there.
json& level1(json& doc) {
    return doc["missions"][0]["levels"][0];
}

// An edit that the reader itself must refuse. A fault that only the checker finds can't be listed
// here, as these cases never reach it.
struct StrictCase {
    const char* what;
    std::function<void(json&)> breakIt;
    const char* fault;  // a line of the report (exactly)
};

class LevelFileRefuses : public ::testing::TestWithParam<StrictCase> {};

}  // namespace

// The edited document is dumped before it is read, so the reader meets the number as digits in a
// text and must notice by itself that it doesn't fit. Other faults beside the wanted one are
// accepted.
TEST_P(LevelFileRefuses, NamesThePlaceAndTheFault) {
    json doc = goodFile();
    GetParam().breakIt(doc);
    const auto faults = readFaults(doc.dump());
    EXPECT_NE(std::find(faults.begin(), faults.end(), GetParam().fault), faults.end())
        << "wanted: " << GetParam().fault << "\ngot:\n"
        << joined(faults);
}

// The wording of a range tells whether 0 is allowed: a field that must be "above 0 and at most
// 1000" refuses 0 itself, as the strike zone's radius shows. Paths are written as in the file,
// with list indexes counted from 0 but missions and levels from 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelFileRefuses,
    ::testing::Values(
        // Whole numbers that do not fit are refused, not truncated (4294967297 is 1 in 32 bits).
        StrictCase{"health past 32 bits",
                   [](json& d) { level1(d)["chunks"][0][1]["Health"] = 4294967297LL; },
                   "t.json: mission 1 level 1: chunks[0][1].Health: 4294967297 is not within 1 "
                   "to 100000"},
        StrictCase{"a count past 64 bits",
                   [](json& d) { level1(d)["totalEnemies"] = 18446744073709551615ULL; },
                   "t.json: mission 1 level 1: totalEnemies: 18446744073709551615 is not within "
                   "0 to 4000"},
        StrictCase{"a negative count",
                   [](json& d) { level1(d)["tankParams"]["initialCount"] = -1; },
                   "t.json: mission 1 level 1: tankParams.initialCount: -1 is not within 0 to "
                   "1000"},
        StrictCase{"a wave size past 31 bits",
                   [](json& d) { level1(d)["tankParams"]["enemiesInWaveArray"][1] = 2147483648LL; },
                   "t.json: mission 1 level 1: tankParams.enemiesInWaveArray[1]: 2147483648 is "
                   "not within 0 to 1000"},
        StrictCase{"a fraction where a whole number belongs",
                   [](json& d) { level1(d)["NumberOfBase"] = 1.5; },
                   "t.json: mission 1 level 1: NumberOfBase: not a whole number"},
        StrictCase{"a controller that does not exist",
                   [](json& d) { level1(d)["controllerId"] = 5; },
                   "t.json: mission 1 level 1: controllerId: 5 is not within 0 to 4"},
        StrictCase{"a gun that does not exist",
                   [](json& d) { level1(d)["gun"]["gunItems"][0]["gunId"] = 9; },
                   "t.json: mission 1 level 1: gun.gunItems[0].gunId: 9 is not within 0 to 1"},
        StrictCase{"a vehicle type that does not exist",
                   [](json& d) { level1(d)["tankParams"]["initialMeta"][0]["ShipType"] = 3; },
                   "t.json: mission 1 level 1: tankParams.initialMeta[0].ShipType: 3 is not "
                   "within 0 to 2"},
        StrictCase{"a waypoint index below 0",
                   [](json& d) {
                       // The 2 is a valid waypoint index, so only the second entry may be blamed,
                       // as stopPoint[1].
                       level1(d)["chunks"][0][0]["stopPoint"] = json::array({2, -4});
                   },
                   "t.json: mission 1 level 1: chunks[0][0].stopPoint[1]: -4 is not within 0 to "
                   "255"},
        StrictCase{"a speed out of range",
                   [](json& d) { level1(d)["chunks"][0][0]["speed"] = 1e6; },
                   "t.json: mission 1 level 1: chunks[0][0].speed: 1000000 is not within 0 to "
                   "100"},
        // Places on the battlefield and angles are bounded.
        StrictCase{"a spawn point far out in space",
                   [](json& d) {
                       // The three numbers in braces become a JSON list. Only the x value is out
                       // of range, hence the index 0 in the report.
                       d["points"]["s1"] = {1e30, 0, 130};
                   },
                   "t.json: points.s1[0]: 1e+30 is not within -5000 to 5000"},
        StrictCase{"a base beneath the world", [](json& d) { d["bases"]["hq"]["pos"][1] = -1e9; },
                   "t.json: bases.hq.pos[1]: -1000000000 is not within -5000 to 5000"},
        StrictCase{"a yaw limit of two turns", [](json& d) { d["scene"]["MaximumX"][1] = 720; },
                   "t.json: scene.MaximumX[1]: 720 is not within -360 to 360"},
        StrictCase{"a strike zone of no size",
                   [](json& d) { d["scene"]["leftZone"]["radius"] = 0; },
                   "t.json: scene.leftZone.radius: 0 is not above 0 and at most 1000"},
        StrictCase{"no time at all", [](json& d) { level1(d)["levelTime"] = 0; },
                   "t.json: mission 1 level 1: levelTime: 0 is not above 0 and at most 3600"},
        StrictCase{"a level that lasts a year", [](json& d) { level1(d)["levelTime"] = 3.2e7; },
                   "t.json: mission 1 level 1: levelTime: 32000000 is not above 0 and at most "
                   "3600"},
        // Shapes: entries that are not objects, lists that are not lists, unknown keys.
        StrictCase{"a gun item that is a number",
                   [](json& d) { level1(d)["gun"]["gunItems"][0] = 5; },
                   "t.json: mission 1 level 1: gun.gunItems[0]: not an object"},
        StrictCase{"a spawn point that is a text",
                   [](json& d) { level1(d)["chunks"][0][1] = "s2"; },
                   "t.json: mission 1 level 1: chunks[0][1]: not an object"},
        StrictCase{"a level that is a list", [](json& d) { level1(d) = json::array(); },
                   "t.json: mission 1 level 1: not an object"},
        StrictCase{"a misspelt key", [](json& d) { level1(d)["chunks"][0][0]["Heath"] = 100; },
                   "t.json: mission 1 level 1: chunks[0][0].Heath: unknown field (did you mean "
                   "\"Health\"?)"},
        StrictCase{"a key in the wrong case", [](json& d) { level1(d)["leveltime"] = 100; },
                   "t.json: mission 1 level 1: leveltime: unknown field (did you mean "
                   "\"levelTime\"?)"},
        StrictCase{"a key no record has", [](json& d) { d["scene"]["weather"] = "rain"; },
                   "t.json: scene.weather: unknown field"},
        StrictCase{"a null where a record belongs",
                   [](json& d) { level1(d)["HeliParams"] = nullptr; },
                   "t.json: mission 1 level 1: HeliParams: not an object"},
        StrictCase{"the missions left out", [](json& d) { d.erase("missions"); },
                   "t.json: missions: missing"},
        StrictCase{"a base look that does not exist",
                   [](json& d) { d["bases"]["hq"]["model"] = "castle"; },
                   "t.json: bases.hq.model: \"castle\" is not bunker, depot or tower"}),
    [](const auto& info) {
        // The text of the case becomes the name of its test. GoogleTest rejects duplicate names,
        // so two cases must differ in more than punctuation.
        std::string n = info.param.what;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

// Three members with marker keys go into the document, and after the dump each marker is replaced
// in the text by a second copy of a key that is already there. Keys are doubled at three depths:
// in a spawn point, in a level and in the map of points.
TEST(LevelFile, DuplicateKeysAreRefusedWithTheirPlace) {
    json doc = goodFile();
    // The parsed document keeps one value of a duplicate key, so it is written into the text.
    level1(doc)["chunks"][0][1]["\x01"] = 0;
    level1(doc)["\x02"] = 0;
    doc["points"]["\x03"] = 0;
    std::string text = doc.dump();
    // Replaces the first occurrence of the marker. It includes the ":0" so that key and value are
    // swapped out together and the text stays well formed. A failed ASSERT leaves only this
    // lambda, not the test, and that marker then stays in the text.
    auto put = [&text](const std::string& marker, const std::string& with) {
        const auto at = text.find(marker);
        ASSERT_NE(at, std::string::npos) << marker;
        text.replace(at, marker.size(), with);
    };
    // The doubled backslash searches for the six characters of the escape as dump writes them, not
    // for the control character itself.
    put("\"\\u0001\":0", "\"Health\":1");
    put("\"\\u0002\":0", "\"levelTime\":5");
    put("\"\\u0003\":0", "\"s4\":[0,0,0]");
    // The text holds three duplicates and a line is wanted for each, so the reader must carry on
    // after the first one.
    const auto faults = readFaults(text);
    for (const char* line :
         {"t.json: mission 1 level 1: chunks[0][1].Health: given twice",
          "t.json: mission 1 level 1: levelTime: given twice", "t.json: points.s4: given twice"})
        EXPECT_NE(std::find(faults.begin(), faults.end(), line), faults.end())
            << "wanted: " << line << "\ngot:\n"
            << joined(faults);
    // The same key in two different objects is fine.
    EXPECT_TRUE(readFaults(goodFile().dump()).empty()) << joined(readFaults(goodFile().dump()));
}

// LevelCheck judges records built in code too; counts at the ends of int give faults, not
// overflowing sums (the suite's sanitizer build turns such an overflow into a failure).
TEST(LevelCheck, RecordsHoldingAnyIntAreJudgedWithoutOverflow) {
    // This local list hides the function of the same name, so the test calls the reader directly.
    std::vector<std::string> readFaults;
    LevelFile f = LevelFileReader::parse(goodFile().dump(), "t.json", &readFaults);
    ASSERT_TRUE(readFaults.empty()) << joined(readFaults);
    // The unharmed level, put back before each case and used again for the last check.
    const LevelDef sound = f.missions[0].levels[0];
    // These edits change the records in memory and so go around the reader, whose ranges would
    // refuse such numbers. The checker has to cope with them by itself.
    const std::vector<std::function<void(LevelDef&)>> extremes = {
        [](LevelDef& l) {
            // Three times INT_MAX is 6442450941, which no 32-bit sum of the vehicles can hold.
            l.tankParams->enemiesCount = INT_MAX;
            l.HeliParams->enemiesCount = INT_MAX;
            l.HumveeParams->enemiesCount = INT_MAX;
        },
        [](LevelDef& l) {
            // Here the subtraction is what leaves the range: INT_MIN less INT_MAX is -4294967295.
            l.totalEnemies = INT_MIN;
            l.tankParams->enemiesCount = INT_MAX;
        },
        [](LevelDef& l) { l.controllerId = INT_MAX; },
        [](LevelDef& l) {
            // A count at the lowest int stands beside a wave at the highest, so adding up the
            // tanks that come meets both ends.
            l.tankParams->initialCount = INT_MIN;
            l.tankParams->enemiesCount = INT_MAX;
            l.tankParams->enemiesInWaveArray = {0, INT_MAX};
        },
        [](LevelDef& l) {
            // Aims at the soldier waves: their sizes, their number and a list of thresholds that
            // jumps from the highest int to the lowest.
            l.enemiesInFirstWave = INT_MAX;
            l.totalEnemies = INT_MAX;
            l.numberOfEnemiesInWave = INT_MAX;
            l.waveGenerationCount = {0, INT_MAX, INT_MIN};
            l.totalEnemiesWaves = INT_MAX;
        },
    };
    for (size_t i = 0; i < extremes.size(); ++i) {
        LevelFile g = f;
        g.missions[0].levels[0] = sound;
        extremes[i](g.missions[0].levels[0]);
        // Any fault will do. The point is that the sums are carried out without overflow, and the
        // case number tells which edit went unnoticed.
        EXPECT_FALSE(LevelCheck::check(g, "t.json", knownTemplate).empty()) << "case " << i;
    }
    LevelDef l = sound;
    l.totalEnemies = INT_MIN;
    l.tankParams->enemiesCount = INT_MAX;
    // The true result lies far below the range of int, so it must stop at INT_MIN. A difference
    // that wrapped round in 32 bits would come out as 1, a believable count of soldiers.
    EXPECT_EQ(LevelCheck::soldiersToDestroy(l), INT_MIN);
}

namespace {

// --- the mutation corpus ---

using Pointer = json::json_pointer;

// How the reader names a place given as a JSON pointer.
std::string placeOf(const Pointer& p) {
    // The pointer is walked from the leaf up to the root, and each part is inserted at the front
    // so that the list ends up in reading order.
    std::vector<std::string> parts;
    for (Pointer q = p; !q.empty(); q = q.parent_pointer()) parts.insert(parts.begin(), q.back());
    // A pointer's parts don't say whether they were a key or an index, so anything made only of
    // digits counts as an index. An object key such as "12" would be shown in brackets.
    auto isIndex = [](const std::string& s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
    };
    std::string head, rest;
    size_t from = 0;
    // Missions and levels go into the head, counted from 1. For example,
    // /missions/0/levels/1/chunks/0/2/Health becomes "mission 1 level 2: chunks[0][2].Health".
    if (parts.size() >= 2 && parts[0] == "missions" && isIndex(parts[1])) {
        head = "mission " + std::to_string(std::stoul(parts[1]) + 1);
        from = 2;
        if (parts.size() >= 4 && parts[2] == "levels" && isIndex(parts[3])) {
            head += " level " + std::to_string(std::stoul(parts[3]) + 1);
            // from skips the parts already used in the head: four here, or two when the place
            // belongs to a mission but not to one level.
            from = 4;
        }
    }
    // Indexes are attached without a dot and the first name gets none either, so /points/s1/0
    // gives "points.s1[0]".
    for (size_t i = from; i < parts.size(); ++i)
        rest += isIndex(parts[i]) ? "[" + parts[i] + "]" : (rest.empty() ? "" : ".") + parts[i];
    if (head.empty()) return rest;
    // A place that is the level itself has nothing after the head, so no colon is added:
    // /missions/0/levels/2 is just "mission 1 level 3".
    return rest.empty() ? head : head + ": " + rest;
}

// Places are kept as pointers and not as references, so that they can be applied to any copy of
// the same document.
struct Places {
    std::vector<Pointer> numbers, texts, flags;  // leaves
    std::vector<Pointer> objects;                // objects with at least one key
    std::vector<Pointer> recordLists;            // lists whose entries are objects
    std::vector<Pointer> containers;             // every list and object
};

// Visits the whole tree, the root included, whose pointer is empty. A value can land in more than
// one list: an object with keys is both in objects and in containers.
void collect(const json& j, const Pointer& at, Places* p) {
    if (j.is_number()) p->numbers.push_back(at);
    if (j.is_string()) p->texts.push_back(at);
    if (j.is_boolean()) p->flags.push_back(at);
    if (j.is_object() || j.is_array()) p->containers.push_back(at);
    if (j.is_object()) {
        // Empty objects are left out because the mutations that pick from this list take the first
        // key or choose one to erase.
        if (!j.empty()) p->objects.push_back(at);
        for (auto it = j.begin(); it != j.end(); ++it) collect(*it, at / it.key(), p);
    }
    if (j.is_array()) {
        // Judged by the first entry alone, so a list that mixes objects with other values is
        // sorted by what comes first.
        if (!j.empty() && j[0].is_object()) p->recordLists.push_back(at);
        for (size_t i = 0; i < j.size(); ++i) collect(j[i], at / i, p);
    }
}

// One mutated copy: its text and, for a known-bad mutation, the start of the fault line that
// must be reported ("" when the mutation may be harmless).
struct Mutant {
    // What the reader is given. It is text and not JSON because some mutants are no longer valid
    // JSON.
    std::string text;
    std::string mustReport;
    std::string what;
};

// Makes broken copies of one document. The places are gathered once, and make() turns a number
// into one mutant, the same each time for the same number.
class Mutator {
  public:
    explicit Mutator(const json& doc) : doc_(doc) { collect(doc_, Pointer(), &places_); }

    // The last digit of i picks the kind of mutation, so ten numbers in a row cover the ten kinds.
    // Most kinds edit the copy d and have it dumped at the end; those that work on the text itself
    // return early.
    Mutant make(int i) {
        // A failing copy can be made again on its own, without those before it. The distributions
        // may choose differently with another standard library, so a copy's number means the same
        // thing only within one.
        std::mt19937 rng(uint32_t(1000 + i));  // each copy from its own seed
        json d = doc_;
        Mutant m;
        // The list must not be empty: size() - 1 would wrap round to a huge index. The document
        // given to the constructor therefore needs at least one place of each sort.
        auto pick = [&rng](const std::vector<Pointer>& v) {
            return v[std::uniform_int_distribution<size_t>(0, v.size() - 1)(rng)];
        };
        auto from = [&rng](const auto& list) {
            return list[std::uniform_int_distribution<size_t>(0, std::size(list) - 1)(rng)];
        };
        // Marks the mutant as known-bad. The file name must match the one the test passes to the
        // reader, and the closing ": " keeps a longer path with the same beginning from matching.
        auto bad = [&m](const Pointer& p) { m.mustReport = "levels.json: " + placeOf(p) + ": "; };
        switch (i % 10) {
            case 0: {  // a number no field takes
                const Pointer p = pick(places_.numbers);
                const json values[] = {json(4294967297LL), json(1e30), json(-1e30),
                                       json(18446744073709551615ULL), json(-9007199254740993LL)};
                // The place is given by the pointer, so it is the same whatever value was drawn.
                d[p] = from(values);
                bad(p);
                m.what = "number " + d[p].dump() + " at " + p.to_string();
                break;
            }
            case 1: {  // some other number: may be sound
                const Pointer p = pick(places_.numbers);
                const json values[] = {json(0),  json(-1),      json(1),       json(2),
                                       json(3),  json(7),       json(0.5),     json(1000),
                                       json(-7), json(INT_MAX), json(INT_MIN), json(2147483648LL)};
                // Some fields accept such a value and others don't, so mustReport stays empty and
                // the copy only has to be read and judged without a throw.
                d[p] = from(values);
                m.what = "number " + d[p].dump() + " at " + p.to_string();
                break;
            }
            case 2: {  // a key no record has (the named maps take any name)
                // Draws again while one of the three named maps comes up, since a new name there
                // is not an unknown field. Objects inside those maps, such as a single base,
                // remain open to the draw.
                Pointer p;
                do p = pick(places_.objects);
                while (p.to_string() == "/points" || p.to_string() == "/paths" ||
                       p.to_string() == "/bases");
                // Lengthens a key that exists, so "levelTime" would give "levelTime_x".
                const std::string key = d[p].begin().key() + "_x";
                d[p][key] = 1;
                bad(p / key);
                m.what = "unknown key at " + (p / key).to_string();
                break;
            }
            case 3: {  // a key given twice
                const Pointer p = pick(places_.objects);
                const std::string key = d[p].begin().key();
                // The second copy repeats the value too, so nothing but the doubling itself can be
                // at fault.
                const std::string value = d[p].begin()->dump();
                d[p]["\x01"] = 0;  // sorts first: the marker stands where the copy goes
                m.text = d.dump();
                const std::string marker = "\"\\u0001\":0";
                // The key goes through json's dump to get its quotes and any escapes it needs.
                m.text.replace(m.text.find(marker), marker.size(), json(key).dump() + ":" + value);
                bad(p / key);
                m.what = "duplicate key at " + (p / key).to_string();
                // Returns here because the text is finished: the dump at the end would write d
                // again, marker included, and lose the duplicate.
                return m;
            }
            case 4: {  // a list entry that is not an object
                const Pointer list = pick(places_.recordLists);
                const Pointer p =
                    list / std::uniform_int_distribution<size_t>(0, d[list].size() - 1)(rng);
                // None of the four is an object, so whichever is drawn, the entry can't be read as
                // a record.
                const json values[] = {json(7), json("x"), json(nullptr), json(true)};
                d[p] = from(values);
                bad(p);
                m.what = "entry " + d[p].dump() + " at " + p.to_string();
                break;
            }
            case 5: {  // a key left out: may be sound
                const Pointer p = pick(places_.objects);
                auto it = d[p].begin();
                std::advance(it, std::uniform_int_distribution<size_t>(0, d[p].size() - 1)(rng));
                // The description is written before the erase, which makes the iterator invalid.
                m.what = "no key " + it.key() + " at " + p.to_string();
                d[p].erase(it);
                break;
            }
            case 6: {  // the text cut short
                const std::string full = d.dump();
                // At most size() - 2 characters are kept, so the brace that closes the document is
                // gone and what remains can't be complete JSON.
                m.text =
                    full.substr(0, std::uniform_int_distribution<size_t>(0, full.size() - 2)(rng));
                // No place can be named for a text that doesn't parse, so the wanted line is the
                // one for the whole file.
                m.mustReport = "levels.json: not a JSON level file";
                m.what = "cut at " + std::to_string(m.text.size());
                return m;
            }
            case 7: {  // a value of the wrong type
                // The same number picks the list of places and the replacement: a text becomes the
                // number 42, a number becomes the text "42" and a flag becomes 1. The two lists
                // must keep the same order.
                const int kind = std::uniform_int_distribution<int>(0, 2)(rng);
                const Pointer p = pick(kind == 0   ? places_.texts
                                       : kind == 1 ? places_.numbers
                                                   : places_.flags);
                const json values[] = {json(42), json("42"), json(1)};
                d[p] = values[kind];
                bad(p);
                m.what = "type swap at " + p.to_string();
                break;
            }
            case 8: {  // stray bytes: may even stay JSON
                m.text = d.dump();
                // An array of single characters and not a string literal, so the zero byte counts
                // as one of the choices and no terminator is added.
                const char bytes[] = {'"', '{', ']', ',', '0', '-', 'e', '\0', '\xff', ' '};
                // Bytes are overwritten, not inserted, so the length stays as it was. The draws
                // may hit the same position, so fewer than three bytes may change.
                for (int k = 0; k < 3; ++k)
                    m.text[std::uniform_int_distribution<size_t>(0, m.text.size() - 1)(rng)] =
                        from(bytes);
                m.what = "stray bytes";
                return m;
            }
            default: {  // a list or object emptied, or a list tripled: may be sound
                const Pointer p = pick(places_.containers);
                // i / 10 counts the rounds of ten, so copy 9 triples its list and copy 19 empties
                // it. Objects and lists already empty take the second branch in any round.
                if (d[p].is_array() && !d[p].empty() && (i / 10) % 2 == 0) {
                    // The entries are read from a copy because push_back on the list being walked
                    // would invalidate the loop's iterators. Adding them twice to the originals
                    // makes three of each.
                    json copy = d[p];
                    for (int k = 0; k < 2; ++k)
                        for (const json& e : copy) d[p].push_back(e);
                    m.what = "tripled " + p.to_string();
                } else {
                    // The type is kept, so the fault, if there is one, is about missing content
                    // and not about a wrong type.
                    d[p] = d[p].is_array() ? json::array() : json::object();
                    m.what = "emptied " + p.to_string();
                }
                break;
            }
        }
        // Reached only by the kinds that edited d; the others have returned with their own text.
        m.text = d.dump();
        return m;
    }

  private:
    // Never changed after construction: make() works on its own copy, so the pointers in places_
    // fit every new mutant.
    json doc_;
    Places places_;
};

}  // namespace

// Each mutant goes through the reader and then the checker, and neither may throw. Those marked
// known-bad must also be refused by the reader at the right place, while the rest may pass or
// fail.
TEST(LevelFileMutations, NoCopyCrashesTheCheckAndEveryKnownBadOneIsRefusedWhereItWasMade) {
    const std::string path = LevelFileReader::defaultPath();
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // Were the file faulty before any mutation, a known-bad copy could seem to be refused for a
    // fault it already had.
    ASSERT_TRUE(readFaults(ss.str()).empty()) << joined(readFaults(ss.str()));
    // The whole battlefield with three levels of each mission (an opening, a middle and a
    // last one: intros, obstacles, patrols, helicopters and alerts), so that the copies stay
    // small enough for the sanitizer build.
    json shipped = json::parse(ss.str());
    for (json& m : shipped["missions"]) {
        json kept = json::array();
        // With 15 levels the indexes are 0, 7 and 14, that is levels 1, 8 and 15. They are
        // renumbered 1 to 3 in the trimmed file, and the reported places use those new numbers.
        for (size_t l : {size_t(0), m["levels"].size() / 2, m["levels"].size() - 1})
            kept.push_back(m["levels"][l]);
        m["levels"] = kept;
    }
    // Checked again after trimming, since the mutants are made from this document and not from the
    // file on disk.
    ASSERT_TRUE(readFaults(shipped.dump()).empty()) << joined(readFaults(shipped.dump()));

    eng::TemplateRegistry templates;
    Mutator mutator(shipped);
    int refused = 0, knownBad = 0;
    const int copies = 300;
    for (int i = 0; i < copies; ++i) {
        const Mutant m = mutator.make(i);
        std::vector<std::string> out;
        LevelFile f;
        ASSERT_NO_THROW(f = LevelFileReader::parse(m.text, "levels.json", &out)) << m.what;
        // The checker sees whatever was read, sound or not, and must stay on its feet.
        std::vector<std::string> judged;
        // Runs even when the reader has refused the text, so the checker also meets records that
        // were only partly filled.
        ASSERT_NO_THROW(judged = checkLevelFileForBattle(f, "levels.json", templates)) << m.what;
        // Counts a copy once, whichever of the two stages objected to it.
        if (!out.empty() || !judged.empty()) ++refused;
        if (m.mustReport.empty()) continue;
        ++knownBad;
        // Only the reader's faults count here, because the checker's go into judged. The
        // comparison stops after the place, so the wording of the fault itself may vary.
        const bool named = std::any_of(out.begin(), out.end(), [&m](const std::string& l) {
            return l.rfind(m.mustReport, 0) == 0;
        });
        EXPECT_TRUE(named) << "copy " << i << " (" << m.what << ") wanted a fault starting \""
                           << m.mustReport << "\", got:\n"
                           << joined(out);
    }
    // Six of the ten kinds are known-bad, which makes 180 of the 300 copies against the 150 asked
    // for. Turning two of them into kinds that may be harmless would leave 120 and fail here.
    EXPECT_GE(knownBad, copies / 2);
    // Holds if every known-bad copy drew a fault; the other kinds can only raise the left side.
    EXPECT_GE(refused, knownBad);
}
