#pragma once
// One level of a mission: its targets, time, weapon station, bases, spawn data and waves, and
// the spawn sequences that bring the enemies in. Inactive until selected.
#include <optional>
#include <string>
#include <vector>

#include "battle/EngineForward.h"
#include "battle/LevelRecords.h"
#include "platform/scene/World.h"

namespace dm {

class AirStrikeController;
class AllGameControllers;
class BaseDamageHandler;
class EnemyMeta;
struct EnemyMetaCopy;

// The hints of the level-failed screen that a level without its own list shows.
inline std::vector<std::string> defaultFailedStrings() {
    return {"The enemies are very dangerous !!!",
            "Game is over! Keep Trying!!",
            "Kill the helicopter  quickly...!!!!",
            "The Air Jets are powerful! Always keep some extra medi kit and armors to protect "
            "yourself!",
            "You are dead! Purchase armors from the store to be alive",
            "Ahhh you couldnot make it! You can get some medication from the store to survive!",
            "Have faith son . Try Again",
            "Try Again and show them what your made of",
            "Watch Videos To earn coins"};
}

class LevelOrganiser : public eng::Behaviour {
  public:
    bool isIntroNeeded = false;          // an intro scene plays before the description panel
    int totalEnemiesWaves = 1;           // soldier waves including the first
    int numberOfEnemiesInWave = 1;       // soldiers per later soldier wave
    int enemiesInFirstWave = 1;          // soldiers spawned at the start
    int totalEnemies = 0;                // all enemies of the level, shown as the target count
    bool isAlertNeeded = false;          // true: enemies wait for the AlertScript sentinel to die
    bool isAlertNeededForTanks = false;  // not read
    int controllerId = 0;                // weapon station: 0 the character, 1..4 mounted weapons
    float levelTime = 300.f;             // time limit in seconds
    int TotalSetsOfPoints = 0;           // not read
    int InitialWaveSetsOfPoint = 0;      // not read
    std::vector<ChunkPositions> chunks;  // soldier spawn groups, one per batch
    std::vector<eng::Ref<EnemyMeta>> enemyMetas;      // not read
    std::vector<eng::Ref<EnemyMeta>> enemyWavesMeta;  // fixed points of the later soldier waves
    std::vector<eng::Ref<eng::Transform>> playerSpawningPoints;  // candidate player starts
    std::vector<std::string> levelFailedStrings = defaultFailedStrings();  // failed-screen hints
    std::vector<int> waveGenerationCount;               // entry w: soldier kills that start wave w
    eng::Ref<AirStrikeController> airStrikeController;  // the level's air strike
    std::string levelDescription = "Kill the enemies ......!!!";  // text of the briefing
    std::optional<weaponVehicle> tankParams;                      // tank data (must be present)
    std::optional<weaponVehicle> HeliParams;    // helicopter data (must be present)
    std::optional<weaponVehicle> HumveeParams;  // humvee data; only its count is used
    int totalhumanEnemies = 0;                  // soldiers to destroy, worked out on creation
    std::vector<eng::Ref<eng::Transform>> controllerPositions;  // where controller i stands
    eng::Ref<AllGameControllers> allController;  // the controller set, found on creation
    eng::Ref<eng::Transform> targetObj;          // optional target the player is pointed at
    std::vector<int> initialMissilesCount = std::vector<int>(5, 0);  // free missiles by controller
    Guns gun;                                                        // default guns and ammunition
    std::vector<bool> tankFillIndex;                                 // tank wave points in use
    std::vector<bool> HeliFillIndex;  // helicopter wave points in use
    bool IsFillTank = true;           // next wave tank searches for a free point
    bool IsFillHeli = true;           // next wave helicopter searches for a free point
    int NumberOfBase = 0;             // bases whose loss ends the level
    std::vector<eng::Ref<BaseDamageHandler>> bases;  // the bases to defend
    int mineWaveCount = 0;                           // chunk-based soldier waves spawned so far
    int waveChunkCount = 0;                          // next entry of chunks to use
    int positionsToSelect = 0;                       // points in the group being spawned
    int numbOfEnemy = 0;                             // soldiers spawned by later waves
    int numbOfTank = 0;                              // tanks spawned by tank waves
    int numbOfHeli = 0;                              // helicopters spawned by helicopter waves

    // Works out the soldier count, finds the controller set and sizes the fill lists.
    void Awake() override;
    // Starts the first spawn and hands the controllers their free missiles.
    void InitEnemies();
    // First spawn: the first soldier batch, the initial tanks and helicopters.
    eng::Sequence generateEnemies();
    // A soldier wave from the next chunk group.
    eng::Sequence generateEnemiesWave();
    // A soldier wave from the fixed wave list, then from chunk groups.
    eng::Sequence generateEnemiesWaveStatic();
    // Tank wave number waveNumb.
    eng::Sequence generateTankWave(int waveNumb);
    // Helicopter wave number waveNumb.
    eng::Sequence generateHeliWave(int waveNumb);
    // Frees wave spawn point index of a kind (1 tank, 2 helicopter).
    void FreeIndex(int index, int enemyType);
    // Puts t on a random player spawn point and the controllers on their positions.
    void setRandomPlayerPosition(eng::Transform* t);
    // One of the failed-screen hints at random, or "Value Is Null" when there are none.
    std::string getRandomfailedString() const;

    // The spawn index of a wave vehicle among count points: one draw from 0 to count - 2 (0
    // for a single point); while isFill is set, redraws until a free point is found and taken,
    // giving up after as many attempts as the fill list is long.
    static int pickWaveIndex(int count, std::vector<bool>& fill, bool& isFill);
    // The vehicle type a generic ship record gives: 0 -> 1, 1 -> 3, anything else -> 5.
    static int shipTypeOf(int shipType);
    // Spawns one soldier of a chunk group (its health and firing spot), or nullptr.
    static eng::GameObject* spawnGroupSoldier(const EnemyMetaCopy& e);
    // Spawns one vehicle with its path, stops, delays and health, or nullptr.
    static eng::GameObject* spawnPathVehicle(const EnemyMetaCopy& e);
    // Hands a spawned enemy the path its waypoint mover follows.
    static void handPath(eng::GameObject* enemy, const eng::Ref<eng::WaypointPath>& path);
};

}  // namespace dm
