/*
 * Builds a complete level file as a JSON value and writes text into a throwaway folder. goodFile()
 * wraps the level from goodLevel(), whose soldiers, vehicles and bases refer by name to the
 * points, paths and bases that goodFile() defines, so a renamed entry has to change in both. Each
 * call returns a fresh value: a test can alter one field, dump it and pass the path returned by
 * TempDir::write() to a loader.
 */
#pragma once
// A small sound level file for the battle tests, as JSON that a test can break field by field,
// and a temporary folder to write it into.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace battle_test {

using nlohmann::json;

// Both arguments are keys of the file's points.
inline json soldierAt(const std::string& at, const std::string& dest) {
    return {{"at", at}, {"template", "wave_soldier"}, {"destination", dest}, {"Health", 100}};
}

// A vehicle follows a named path, a key of the file's paths, where a soldier has a single
// destination point.
inline json vehicleAt(const std::string& at, const std::string& templ, const std::string& path) {
    return {{"at", at}, {"template", templ}, {"path", path}, {"Health", 220}};
}

// One level: 6 soldiers (3 at the start, then two waves of 3 from chunk groups 1 and 2 —
// group 2 is spare), one tank at the start and one after the first tank kill, no helicopters.
inline json goodLevel() {
    json group0 =
        json::array({soldierAt("s1", "d1"), soldierAt("s2", "d2"), soldierAt("s3", "d1")});
    // Used for two of the three chunks below. JSON values are copied, so changing one of those
    // chunks in a test leaves the other as it was.
    json group1 =
        json::array({soldierAt("s4", "d2"), soldierAt("s5", "d1"), soldierAt("s6", "d2")});
    // totalEnemies includes the vehicles: 8 less the 2 tanks leaves the 6 soldiers.
    return {
        {"totalEnemiesWaves", 2},
        {"numberOfEnemiesInWave", 3},
        {"enemiesInFirstWave", 3},
        {"totalEnemies", 8},
        {"controllerId", 1},
        {"levelTime", 120},
        {"chunks", json::array({group0, group1, group1})},
        {"enemyWavesMeta", json::array()},
        {"playerSpawningPoints", json::array({"fire_c"})},
        {"waveGenerationCount", json::array({0, 2})},
        {"levelDescription", "Hold the line."},
        {"tankParams",
         {{"enemiesCount", 2},
          {"totalWaves", 2},
          {"initialCount", 1},
          {"initialMeta", json::array({vehicleAt("v1", "tank", "road")})},
          {"wavesMeta",
           json::array({vehicleAt("v1", "tank", "road"), vehicleAt("v2", "tank", "road")})},
          {"waveGenerationCount", json::array({0, 1})},
          {"enemiesInWaveArray", json::array({0, 1})}}},
        {"HeliParams", {{"enemiesCount", 0}}},
        {"HumveeParams", {{"enemiesCount", 0}}},
        {"controllerPositions", json::array({"fire_c", "fire_c"})},
        {"initialMissilesCount", json::array({0, 5, 0, 0, 0})},
        {"gun",
         {{"defaultGunsIds", json::array({0, 1})},
          {"gunItems", json::array({{{"gunId", 0}, {"clipSize", 40}, {"totalAmmos", 400}}})}}},
        {"NumberOfBase", 1},
        {"bases", json::array({"hq"})},
    };
}

inline json goodFile() {
    // The outer braces become an object because each entry is a pair that starts with a string;
    // the number lists become arrays. fire_l and fire_r have a fourth number, 90 and -57, matching
    // the yaw the firing position test expects at those places. v1 and r0 coincide, so a vehicle
    // placed at v1 begins on the first point of its road.
    json points = {
        {"fire_c", {0, 6, 10}}, {"fire_l", {-40, 7, 30, 90}}, {"fire_r", {40, 7, 20, -57}},
        {"s1", {-20, 0, 130}},  {"s2", {0, 0, 140}},          {"s3", {20, 0, 130}},
        {"s4", {-30, 0, 150}},  {"s5", {10, 0, 160}},         {"s6", {30, 0, 150}},
        {"d1", {-8, 0, 32}},    {"d2", {8, 0, 34}},           {"v1", {0, 0, 190}},
        {"v2", {20, 0, 190}},   {"r0", {0, 0, 190}},          {"r1", {0, 0, 150}},
        {"r2", {0, 0, 110}},    {"r3", {0, 0, 70}},           {"z", {0, 0, 80}},
    };
    json zone = {{"point", "z"}, {"radius", 60}};
    // The level names hq alone, so store is a base that the file defines and the level leaves out.
    // All three zones are copies of the same circle.
    return {
        {"points", points},
        {"paths", {{"road", json::array({"r0", "r1", "r2", "r3"})}}},
        {"bases",
         {{"hq", {{"pos", {0, 0, 4}}, {"health", 100}, {"model", "bunker"}}},
          {"store", {{"pos", {15, 0, 0}}, {"health", 100}, {"model", "depot"}}}}},
        {"scene",
         {{"centerPosition", "fire_c"},
          {"leftPosition", "fire_l"},
          {"rightPosition", "fire_r"},
          {"MinimunX", {-60, 30, -117}},
          {"MaximumX", {60, 150, 3}},
          {"airStrikeTargets", json::array({"z"})},
          {"centerZone", zone},
          {"leftZone", zone},
          {"rightZone", zone}}},
        {"missions", json::array({{{"name", "Test"}, {"levels", json::array({goodLevel()})}}})},
    };
}

// A folder of its own under the system's temporary folder, removed at the end.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // The counter keeps folders apart when two are made within one clock tick; the clock value
        // keeps separate runs apart.
        static int made = 0;
        path = std::filesystem::temp_directory_path() /
               ("drenmoor_battle_" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "_" +
                std::to_string(++made));
        // This overload throws on failure, so a test does not go on without its folder.
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // The error code version reports a failed removal without throwing, since an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string write(const std::string& name, const std::string& text) const {
        // Binary mode keeps line ends as given. The temporary stream closes at the end of this
        // statement, so the text is written out before the path is returned.
        std::ofstream(path / name, std::ios::binary) << text;
        return (path / name).string();
    }
};

}  // namespace battle_test
