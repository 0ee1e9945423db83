#pragma once
// The authored content of the battle as read from the level file: the battlefield's named
// points, paths and bases, the scene-wide settings of the battle, and every mission with its
// levels. Plain data; LevelBuilder turns it into scene objects and LevelCheck judges it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "battle/FiringPosition.h"

namespace dm {

// A named place on the battlefield: a position and a heading.
struct PointDef {
    glm::vec3 pos{0.f};  // world position
    float yaw = 0.f;     // heading in degrees (0 looks along +Z)
};

// A base site of the battlefield.
struct BaseDef {
    glm::vec3 pos{0.f};            // where the base stands
    float yaw = 0.f;               // its heading
    float health = 100.f;          // full health
    std::string model = "bunker";  // look: "bunker", "depot" or "tower"
};

// A spawn point record (an EnemyMeta) as written in the file.
struct SpawnDef {
    std::string at;                                         // point where the enemy enters
    std::string templ;                                      // template instantiated there
    std::string path;                                       // path handed to its mover ("" none)
    std::string destination;                                // point a soldier walks to ("" none)
    float speed = 2.f;                                      // copied along
    std::vector<int> stopPoint{2, 4};                       // waypoints where it stops
    std::vector<int> delayPoint = std::vector<int>(10, 0);  // per-waypoint delays
    int Type = 0;                                           // copied along
    int Health = 0;                                         // starting health
    bool IsGenericShip = false;                             // vehicle type from ShipType
    int ShipType = 0;                                       // vehicle type selector
    std::vector<std::string> heliOrigins;                   // a chasing helicopter's start points
    std::vector<std::string> heliDestinations;              // the points it chases once alerted
};

// The data of one vehicle kind in a level.
struct VehicleDef {
    int enemiesCount = 0;                  // vehicles to destroy
    int totalWaves = 0;                    // waves, counting the start as wave 0
    int initialCount = 0;                  // vehicles at the start
    int enemiesInWave = 1;                 // copied along
    std::vector<SpawnDef> initialMeta;     // points of the start
    std::vector<SpawnDef> wavesMeta;       // points of later waves
    std::vector<int> waveGenerationCount;  // entry t: kills that start wave t
    std::vector<int> enemiesInWaveArray;   // entry t: vehicles of wave t
};

// Ammunition of one gun at the start of a level.
struct GunItemDef {
    int gunId = 0;        // which gun
    int clipSize = 10;    // rounds per clip
    int totalAmmos = 10;  // total rounds
};

// The lookout of a level whose enemies wait for the alarm: while it stands they hold their
// fire; it raises the alarm (and is gone) a while after the battle starts.
struct SentinelDef {
    std::string at;      // point where it stands
    float after = 20.f;  // seconds of battle before it raises the alarm
};

// One level with every field of its record.
struct LevelDef {
    bool isIntroNeeded = false;
    int totalEnemiesWaves = 1;
    int numberOfEnemiesInWave = 1;
    int enemiesInFirstWave = 1;
    int totalEnemies = 0;
    bool isAlertNeeded = false;
    bool isAlertNeededForTanks = false;
    int controllerId = 0;
    float levelTime = 300.f;
    int TotalSetsOfPoints = 0;
    int InitialWaveSetsOfPoint = 0;
    std::vector<std::vector<SpawnDef>> chunks;      // soldier groups
    std::vector<SpawnDef> enemyMetas;               // copied along
    std::vector<SpawnDef> enemyWavesMeta;           // fixed points of the later soldier waves
    std::vector<std::string> playerSpawningPoints;  // point names
    std::optional<std::vector<std::string>> levelFailedStrings;  // absent keeps the defaults
    std::vector<int> waveGenerationCount;
    std::string levelDescription = "Kill the enemies ......!!!";
    std::optional<VehicleDef> tankParams;
    std::optional<VehicleDef> HeliParams;
    std::optional<VehicleDef> HumveeParams;
    std::vector<std::string> controllerPositions;  // point names, by controller id
    std::string targetObj;                         // point name or ""
    std::vector<int> initialMissilesCount = std::vector<int>(5, 0);
    std::vector<int> defaultGunsIds{0, 1};
    std::vector<GunItemDef> gunItems;
    int NumberOfBase = 0;
    std::vector<std::string> bases;    // base names of the battlefield
    std::vector<std::string> barrels;  // points where explosive barrels stand
    std::vector<std::string> crates;   // points where breakable crates stand
    std::string introPath;             // path the intro's camera flies ("" the level has no intro)
    std::optional<SentinelDef> alertSentinel;  // the lookout of an alert level
};

// One mission: its name and levels in order.
struct MissionDef {
    std::string name;
    std::vector<LevelDef> levels;
};

// A strike zone of the air strike.
struct ZoneDef {
    std::string point;    // centre
    float radius = 30.f;  // reach
};

// Scene-wide settings of the battle (firing positions, aim limits, bombers, air strike).
struct BattleSceneDef {
    std::string centerPosition, leftPosition, rightPosition;  // firing position points
    std::vector<float> MinimunX{-60.f, 30.f, -117.f};         // lowest yaw by position
    std::vector<float> MaximumX{60.f, 150.f, 3.f};            // highest yaw by position
    std::vector<std::string> bomberStarts;                    // bomber start points
    std::vector<std::string> bomberDestinations;              // bomber target points
    std::vector<std::string> airStrikeTargets;                // blast points of the air strike
    ZoneDef centerZone, leftZone, rightZone;                  // strike zones by position

    // The point of a firing position.
    const std::string& pointOf(FiringPosition p) const {
        const std::string* points[] = {&centerPosition, &leftPosition, &rightPosition};
        return *points[size_t(rowOf(p).limits)];
    }
};

// The whole file.
struct LevelFile {
    int version = 1;  // the format of the file
    std::map<std::string, PointDef> points;
    std::map<std::string, std::vector<std::string>> paths;  // path name -> point names
    // Path name -> the message a mover sends on reaching each waypoint ("" none); only the
    // paths written as {"points": [...], "messages": [...]} have an entry.
    std::map<std::string, std::vector<std::string>> pathMessages;
    std::map<std::string, BaseDef> bases;
    BattleSceneDef scene;
    std::vector<MissionDef> missions;
};

class LevelFileReader {
  public:
    // Reads the level file text; faults are "NAME: where: what" lines. Never throws: text that
    // is not JSON or has the wrong shape gives faults (and the parts that were sound).
    static LevelFile parse(const std::string& text, const std::string& name,
                           std::vector<std::string>* faults);
    // Reads the file at path (a missing or unreadable file is a fault).
    static LevelFile read(const std::string& path, std::vector<std::string>* faults);
    // The game's level file: the one set with setDefaultPath for this run, else the game's
    // own data/levels.json.
    static std::string defaultPath();
    // Overrides the game's level file for the run under way ("" restores the rule above).
    static void setDefaultPath(const std::string& path);
};

}  // namespace dm
