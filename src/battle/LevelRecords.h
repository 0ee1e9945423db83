#pragma once
// The plain records a level definition is made of: guns, spawn groups and vehicle data.
#include <string>
#include <vector>

#include "platform/scene/Ref.h"

namespace dm {

class EnemyMeta;

// Clip size and ammunition of one gun at the start of a level.
struct GunItem {
    int gunId = 0;        // which gun
    int clipSize = 10;    // rounds per clip
    int totalAmmos = 10;  // total rounds
};

// The guns the player starts a level with.
struct Guns {
    std::vector<int> defaultGunsIds{0, 1};  // gun ids given at the start
    std::vector<GunItem> gunItems;          // ammunition per gun
};

// The spawn points of one soldier spawn batch, used in list order.
struct ChunkPositions {
    std::vector<eng::Ref<EnemyMeta>> positionMeta;  // the batch's spawn points
};

// The data of one vehicle kind in a level (tanks, helicopters or humvees).
struct weaponVehicle {
    int enemiesCount = 0;                          // vehicles to destroy; 0 disables the kind
    int totalWaves = 0;                            // waves of this kind, the start being wave 0
    int initialCount = 0;                          // vehicles spawned at the start
    int enemiesInWave = 1;                         // not read
    std::vector<eng::Ref<EnemyMeta>> initialMeta;  // spawn points of the start
    std::vector<eng::Ref<EnemyMeta>> wavesMeta;    // spawn points of later waves
    std::vector<int> waveGenerationCount;          // entry t: kills of this kind that start wave t
    std::vector<int> enemiesInWaveArray;           // entry t: vehicles spawned by wave t
};

}  // namespace dm
