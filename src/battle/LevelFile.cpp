#include "battle/LevelFile.h"

#include "battle/LevelSchema.h"

#include "core/RunState.h"
#include "platform/os/Paths.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

namespace dm {

using nlohmann::json;

namespace {

using namespace levelschema;

// --- the tables of the file's records ---
//
// Each record of the file is a table below: one line per field, naming its key, the member
// it fills, its type (whole, number, flag, text, oneOf, vec3, wholeList, numberList,
// textList, record, recordList, group, custom) and its range, and whether it is Required
// (fields are optional unless marked: a missing one keeps the record's default). To add a
// field: add the member to its record in LevelFile.h and one line to the table here, e.g.
//     whole("patrolCount", &LevelDef::patrolCount, 0, kMaxEnemies),
// A key that no table lists is refused, so a field is not read until its line is here.
// Checks that tie fields together (counts against lists, names that must exist) belong in
// LevelCheck.

constexpr double kReach = 5000.;            // metres from the compound that any place may lie
constexpr int kMaxEnemies = 1000;           // enemies of one kind in a level, or in one wave
constexpr int kMaxTotal = 4 * kMaxEnemies;  // enemies of every kind in a level
constexpr int kMaxWaves = 1000;             // waves of one kind
constexpr size_t kMaxList = 1000;           // entries of a list of spawn points or groups
constexpr size_t kMaxNames = 4096;          // named points, paths or bases of the battlefield
constexpr int kMaxWaypoint = 255;           // waypoint indices of a path
constexpr int kLastGun = 1;                 // the character's two guns: 0 and 1
constexpr int kLastController = 4;          // controller 0 the character, 1 to 4 mounted weapons
const Range kCoord{-kReach, kReach};
const Range kYaw{-360., 360.};
const Range kLevelTime{0., 3600., true};  // an hour at most

const Schema<SpawnDef>& spawnFields() {
    static const Schema<SpawnDef> s = {
        text("at", &SpawnDef::at),
        text("template", &SpawnDef::templ),
        text("path", &SpawnDef::path),
        text("destination", &SpawnDef::destination),
        number("speed", &SpawnDef::speed, {0., 100.}),
        wholeList("stopPoint", &SpawnDef::stopPoint, 0, kMaxWaypoint, kMaxWaypoint + 1),
        wholeList("delayPoint", &SpawnDef::delayPoint, 0, 600, kMaxWaypoint + 1),
        whole("Type", &SpawnDef::Type, 0, 9),
        whole("Health", &SpawnDef::Health, 1, 100000),
        flag("IsGenericShip", &SpawnDef::IsGenericShip),
        whole("ShipType", &SpawnDef::ShipType, 0, 2),  // 2 stands for "any other"
        textList("heliOrigins", &SpawnDef::heliOrigins, 16),
        textList("heliDestinations", &SpawnDef::heliDestinations, 16),
    };
    return s;
}

const Schema<VehicleDef>& vehicleFields() {
    static const Schema<VehicleDef> s = {
        whole("enemiesCount", &VehicleDef::enemiesCount, 0, kMaxEnemies),
        whole("totalWaves", &VehicleDef::totalWaves, 0, kMaxWaves),
        whole("initialCount", &VehicleDef::initialCount, 0, kMaxEnemies),
        whole("enemiesInWave", &VehicleDef::enemiesInWave, 0, kMaxEnemies),
        recordList("initialMeta", &VehicleDef::initialMeta, spawnFields, kMaxList),
        recordList("wavesMeta", &VehicleDef::wavesMeta, spawnFields, kMaxList),
        wholeList("waveGenerationCount", &VehicleDef::waveGenerationCount, 0, kMaxEnemies,
                  kMaxWaves),
        wholeList("enemiesInWaveArray", &VehicleDef::enemiesInWaveArray, 0, kMaxEnemies, kMaxWaves),
    };
    return s;
}

const Schema<GunItemDef>& gunItemFields() {
    static const Schema<GunItemDef> s = {
        whole("gunId", &GunItemDef::gunId, 0, kLastGun, Required),
        whole("clipSize", &GunItemDef::clipSize, 1, 10000),
        whole("totalAmmos", &GunItemDef::totalAmmos, 0, 1000000),
    };
    return s;
}

// The "gun" object of a level: its fields go into the level record.
const Schema<LevelDef>& gunFields() {
    static const Schema<LevelDef> s = {
        wholeList("defaultGunsIds", &LevelDef::defaultGunsIds, 0, kLastGun, kLastGun + 1),
        recordList("gunItems", &LevelDef::gunItems, gunItemFields, 16),
    };
    return s;
}

// A soldier group of "chunks": a list of spawn points or {"positionMeta": [...]}.
struct ChunkGroup {
    std::vector<SpawnDef> positionMeta;
};

const Schema<ChunkGroup>& chunkFields() {
    static const Schema<ChunkGroup> s = {
        recordList("positionMeta", &ChunkGroup::positionMeta, spawnFields, kMaxList, Required),
    };
    return s;
}

bool readSpawnPoints(const json& v, const Where& at, const Faults& f, std::vector<SpawnDef>* out) {
    if (v.is_object()) {
        ChunkGroup g;
        if (!readRecord(v, at, f, chunkFields(), &g)) return false;
        *out = std::move(g.positionMeta);
        return true;
    }
    return readList<SpawnDef>(
        v, at, f, kMaxList, std::nullopt,
        [](const json& e, const Where& w, const Faults& ff, SpawnDef* s) {
            return readRecord(e, w, ff, spawnFields(), s);
        },
        out);
}

const Schema<SentinelDef>& sentinelFields() {
    static const Schema<SentinelDef> s = {
        text("at", &SentinelDef::at),
        number("after", &SentinelDef::after, {0., 3600.}),
    };
    return s;
}

const Schema<LevelDef>& levelFields() {
    static const Schema<LevelDef> s = {
        flag("isIntroNeeded", &LevelDef::isIntroNeeded),
        whole("totalEnemiesWaves", &LevelDef::totalEnemiesWaves, 1, kMaxWaves),
        whole("numberOfEnemiesInWave", &LevelDef::numberOfEnemiesInWave, 0, kMaxEnemies),
        whole("enemiesInFirstWave", &LevelDef::enemiesInFirstWave, 0, kMaxEnemies),
        whole("totalEnemies", &LevelDef::totalEnemies, 0, kMaxTotal),
        flag("isAlertNeeded", &LevelDef::isAlertNeeded),
        flag("isAlertNeededForTanks", &LevelDef::isAlertNeededForTanks),
        whole("controllerId", &LevelDef::controllerId, 0, kLastController),
        number("levelTime", &LevelDef::levelTime, kLevelTime),
        whole("TotalSetsOfPoints", &LevelDef::TotalSetsOfPoints, 0, int(kMaxList)),
        whole("InitialWaveSetsOfPoint", &LevelDef::InitialWaveSetsOfPoint, 0, int(kMaxList)),
        custom<LevelDef>("chunks",
                         [](const json& v, const Where& at, const Faults& f, LevelDef& l) {
                             readList<std::vector<SpawnDef>>(v, at, f, kMaxList, std::nullopt,
                                                             readSpawnPoints, &l.chunks);
                         }),
        recordList("enemyMetas", &LevelDef::enemyMetas, spawnFields, kMaxList),
        recordList("enemyWavesMeta", &LevelDef::enemyWavesMeta, spawnFields, kMaxList),
        textList("playerSpawningPoints", &LevelDef::playerSpawningPoints, 64),
        custom<LevelDef>("levelFailedStrings",
                         [](const json& v, const Where& at, const Faults& f, LevelDef& l) {
                             std::vector<std::string> texts;
                             if (readList<std::string>(
                                     v, at, f, 64, std::nullopt,
                                     [](const json& e, const Where& w, const Faults& ff,
                                        std::string* out) { return readText(e, w, ff, 1000, out); },
                                     &texts))
                                 l.levelFailedStrings = std::move(texts);
                         }),
        wholeList("waveGenerationCount", &LevelDef::waveGenerationCount, 0, kMaxTotal, kMaxWaves),
        text("levelDescription", &LevelDef::levelDescription, Optional, 1000),
        record("tankParams", &LevelDef::tankParams, vehicleFields, Required),
        record("HeliParams", &LevelDef::HeliParams, vehicleFields, Required),
        record("HumveeParams", &LevelDef::HumveeParams, vehicleFields),
        textList("controllerPositions", &LevelDef::controllerPositions, kLastController + 1),
        text("targetObj", &LevelDef::targetObj),
        wholeList("initialMissilesCount", &LevelDef::initialMissilesCount, 0, 999,
                  kLastController + 1),
        group("gun", gunFields),
        whole("NumberOfBase", &LevelDef::NumberOfBase, 0, 64),
        textList("bases", &LevelDef::bases, 64),
        textList("barrels", &LevelDef::barrels, 24),
        textList("crates", &LevelDef::crates, 24),
        text("introPath", &LevelDef::introPath),
        record("alertSentinel", &LevelDef::alertSentinel, sentinelFields),
    };
    return s;
}

const Schema<MissionDef>& missionFields() {
    static const Schema<MissionDef> s = {
        text("name", &MissionDef::name),
        recordList("levels", &MissionDef::levels, levelFields, 100, Required),
    };
    return s;
}

const Schema<PointDef>& pointFields() {
    static const Schema<PointDef> s = {
        vec3("pos", &PointDef::pos, kCoord, Required),
        number("yaw", &PointDef::yaw, kYaw),
    };
    return s;
}

// A point is {"pos": [x, y, z], "yaw": a} or the short [x, y, z] or [x, y, z, yaw].
bool readPoint(const json& v, const Where& at, const Faults& f, PointDef* p) {
    if (v.is_object()) return readRecord(v, at, f, pointFields(), p);
    if (!v.is_array() || (v.size() != 3 && v.size() != 4))
        return f.add(at, "not [x, y, z] or [x, y, z, yaw]"), false;
    bool ok = true;
    for (size_t i = 0; i < 3; ++i)
        ok = readNumber(v[i], at.index(i), f, kCoord, &p->pos[int(i)]) && ok;
    if (v.size() == 4) ok = readNumber(v[3], at.index(3), f, kYaw, &p->yaw) && ok;
    return ok;
}

const Schema<BaseDef>& baseFields() {
    static const Schema<BaseDef> s = {
        vec3("pos", &BaseDef::pos, kCoord, Required),
        number("yaw", &BaseDef::yaw, kYaw),
        number("health", &BaseDef::health, {0., 100000., true}),
        oneOf("model", &BaseDef::model, {"bunker", "depot", "tower"}),
    };
    return s;
}

const Schema<ZoneDef>& zoneFields() {
    static const Schema<ZoneDef> s = {
        text("point", &ZoneDef::point),
        number("radius", &ZoneDef::radius, {0., 1000., true}),
    };
    return s;
}

const Schema<BattleSceneDef>& sceneFields() {
    static const Schema<BattleSceneDef> s = {
        text("centerPosition", &BattleSceneDef::centerPosition),
        text("leftPosition", &BattleSceneDef::leftPosition),
        text("rightPosition", &BattleSceneDef::rightPosition),
        numberList("MinimunX", &BattleSceneDef::MinimunX, kYaw, 3),
        numberList("MaximumX", &BattleSceneDef::MaximumX, kYaw, 3),
        textList("bomberStarts", &BattleSceneDef::bomberStarts, 64),
        textList("bomberDestinations", &BattleSceneDef::bomberDestinations, 64),
        textList("airStrikeTargets", &BattleSceneDef::airStrikeTargets, 64),
        record("centerZone", &BattleSceneDef::centerZone, zoneFields),
        record("leftZone", &BattleSceneDef::leftZone, zoneFields),
        record("rightZone", &BattleSceneDef::rightZone, zoneFields),
    };
    return s;
}

// A path is its list of point names, or {"points": [...], "messages": [...]} with the
// message each waypoint sends to the vehicle that reaches it.
struct PathDef {
    std::vector<std::string> points, messages;
};

const Schema<PathDef>& pathFields() {
    static const Schema<PathDef> s = {
        textList("points", &PathDef::points, kMaxWaypoint + 1, Required, 128),
        textList("messages", &PathDef::messages, kMaxWaypoint + 1, Optional, 64),
    };
    return s;
}

void readPaths(const json& v, const Where& at, const Faults& f, LevelFile& file) {
    std::map<std::string, PathDef> paths;
    readNamed<PathDef>(
        v, at, f, kMaxNames,
        [](const json& e, const Where& w, const Faults& ff, PathDef* out) {
            if (e.is_object()) return readRecord(e, w, ff, pathFields(), out);
            return readList<std::string>(
                e, w, ff, kMaxWaypoint + 1, std::nullopt,
                [](const json& n, const Where& nw, const Faults& nf, std::string* o) {
                    return readText(n, nw, nf, 128, o);
                },
                &out->points);
        },
        &paths);
    for (auto& [name, p] : paths) {
        if (v[name].is_object()) file.pathMessages[name] = std::move(p.messages);
        file.paths[name] = std::move(p.points);
    }
}

const Schema<LevelFile>& fileFields() {
    static const Schema<LevelFile> s = {
        whole("version", &LevelFile::version, 1, 1),
        custom<LevelFile>("points",
                          [](const json& v, const Where& at, const Faults& f, LevelFile& file) {
                              readNamed<PointDef>(v, at, f, kMaxNames, readPoint, &file.points);
                          }),
        custom<LevelFile>("paths", readPaths),
        custom<LevelFile>("bases",
                          [](const json& v, const Where& at, const Faults& f, LevelFile& file) {
                              readNamed<BaseDef>(
                                  v, at, f, 64,
                                  [](const json& e, const Where& w, const Faults& ff, BaseDef* b) {
                                      return readRecord(e, w, ff, baseFields(), b);
                                  },
                                  &file.bases);
                          }),
        record("scene", &LevelFile::scene, sceneFields),
        recordList("missions", &LevelFile::missions, missionFields, 100, Required),
    };
    return s;
}

}  // namespace

LevelFile LevelFileReader::parse(const std::string& text, const std::string& name,
                                 std::vector<std::string>* faults) {
    LevelFile f;
    std::vector<std::string> local;
    if (!faults) faults = &local;
    readDataFile(text, name, "level file", fileFields(), &f, faults);
    return f;
}

LevelFile LevelFileReader::read(const std::string& path, std::vector<std::string>* faults) {
    std::string text;
    if (!readTextFile(path, &text, faults)) return {};
    // The menu, the level row and the battle each read the file; the same text read under the
    // same name judges the same, so the last judgement is kept and handed out again.
    struct Judged {
        std::string path, text;
        LevelFile file;
        std::vector<std::string> faults;
    };
    static std::mutex mutex;
    static std::optional<Judged> last;
    std::lock_guard<std::mutex> lock(mutex);
    if (!last || last->path != path || last->text != text) {
        Judged j;
        j.file = parse(text, path, &j.faults);
        j.path = path;
        j.text = std::move(text);
        last = std::move(j);
    }
    if (faults) faults->insert(faults->end(), last->faults.begin(), last->faults.end());
    return last->file;
}

std::string LevelFileReader::defaultPath() {
    if (const std::string& chosen = RunState::current().levelFile; !chosen.empty()) return chosen;
    return eng::contentPath("levels.json");
}

void LevelFileReader::setDefaultPath(const std::string& path) {
    RunState::current().levelFile = path;
}

}  // namespace dm
