/*
 * Spawns a level's enemies over time from its spawn records: an opening batch of soldiers and
 * vehicles, then soldier, tank and helicopter waves. Awake derives the soldier budget and sizes
 * the slot lists, so the level's fields must be filled before it and the waves run after it. The
 * sequences share running counters that limit how many enemies still come, and waveChunkCount,
 * which selects the next soldier group. Tank and helicopter waves turn into a soldier wave once
 * their own spawn points are used up.
 */
#include "battle/LevelOrganiser.h"

#include <set>

#include "battle/BattleRecord.h"
#include "battle/EnemyMeta.h"
#include "battle/GameSceneController.h"
#include "core/GameController.h"
#include "infantry/CharacterEnemyFiring.h"
#include "infantry/Enemy.h"
#include "infantry/EnemyBehavior.h"
#include "infantry/EnemyController.h"
#include "infantry/EnemyHealth.h"
#include "platform/core/Random.h"
#include "platform/kits/WaypointMover.h"
#include "platform/kits/WaypointPath.h"
#include "platform/os/Log.h"
#include "player/AllGameControllers.h"
#include "vehicles/HeliAI.h"
#include "vehicles/TankAI.h"

namespace dm {

using eng::Wait;

namespace {

// The working list of a spawn sequence: plain copies of the records of a list.
std::vector<EnemyMetaCopy> copies(const std::vector<eng::Ref<EnemyMeta>>& list) {
    // Spawn loops erase entries as they use them, so they work on copies and leave the level's
    // records intact. Null references are dropped here, which lets the loops skip that test.
    std::vector<EnemyMetaCopy> out;
    for (const auto& m : list)
        if (m) out.push_back(m->copy());
    return out;
}

// Declared ahead because the two member functions below call helpers whose bodies come later in
// this unnamed namespace.
GameSceneController* battle();
eng::GameObject* spawnChunkSoldier(const EnemyMetaCopy& e);
eng::GameObject* spawnVehicle(const EnemyMetaCopy& e);
}  // namespace

eng::GameObject* LevelOrganiser::spawnGroupSoldier(const EnemyMetaCopy& e) {
    return spawnChunkSoldier(e);
}
eng::GameObject* LevelOrganiser::spawnPathVehicle(const EnemyMetaCopy& e) {
    return spawnVehicle(e);
}

namespace {
// The result can be null when no battle scene is set, so callers test it before use.
GameSceneController* battle() {
    return GameController::Instance()->gameSceneController.get();
}

// Instantiates the record's template at its transform's world position and rotation;
// nullptr when the template or the transform is missing.
eng::GameObject* spawn(const EnemyMetaCopy& e) {
    if (!e.enemyTransform) {
        eng::Log::warn("spawn point without a transform for \"" + e.template_ + "\"; skipped");
        return nullptr;
    }
    if (!eng::World::current().hasTemplate(e.template_)) {
        static std::set<std::string> told;  // one line per missing template is enough
        if (told.insert(e.template_).second)
            eng::Log::warn("no enemy template named \"" + e.template_ +
                           "\"; its spawns are skipped");
        return nullptr;
    }
    eng::GameObject* go = eng::Instantiate(e.template_);
    if (!go) return nullptr;
    // Noted only once the instance exists, so skipped records don't enter the battle record.
    BattleRecord::noteSpawned(e.template_);
    go->transform()->setPosition(e.enemyTransform->position());
    go->transform()->setEulerAngles(e.enemyTransform->eulerAngles());
    return go;
}

// A soldier of a chunk group: its health and the point it walks to and fires from.
eng::GameObject* spawnChunkSoldier(const EnemyMetaCopy& e) {
    eng::GameObject* go = spawn(e);
    if (!go) return nullptr;
    // Both components are optional: a template without one of them still spawns and simply doesn't
    // get that value.
    if (auto* h = go->GetComponent<EnemyHealth>()) h->health = e.Health;
    if (auto* f = go->GetComponent<CharacterEnemyFiring>()) f->destination = e.destinationPoint;
    return go;
}

// A soldier of the fixed wave list: its path and stops. A patrolling soldier stops at the
// same points; a free-roaming one wanders between the path's waypoints instead.
void spawnPathSoldier(const EnemyMetaCopy& e) {
    eng::GameObject* go = spawn(e);
    if (!go) return;
    LevelOrganiser::handPath(go, e.path);
    if (auto* c = go->GetComponent<EnemyController>()) c->stopPoint = e.stopPoint;
    if (auto* b = go->GetComponent<EnemyBehavior>()) b->stopPoint = e.stopPoint;
    // Waypoints are appended in child order to whatever walkDestinations the template already
    // holds.
    if (auto* roamer = go->GetComponent<Enemy>(); roamer && e.path)
        for (eng::Transform* wp : e.path->transform()->children())
            roamer->walkDestinations.emplace_back(wp);
}

// A vehicle: path, stops, delays and health; the caller adds what its kind needs.
eng::GameObject* spawnVehicle(const EnemyMetaCopy& e) {
    eng::GameObject* go = spawn(e);
    if (!go) return nullptr;
    LevelOrganiser::handPath(go, e.path);
    if (auto* ai = go->GetComponent<TankAI>()) {
        ai->stopPoint = e.stopPoint;
        ai->delayPoint = e.delayPoint;
    }
    if (auto* h = go->GetComponent<EnemyHealth>()) h->health = e.Health;
    // A chasing helicopter's start and destination points come with its spawn point.
    if (auto* heli = go->GetComponent<HeliAI>()) {
        // An empty list leaves the helicopter with the points it already has instead of wiping
        // them.
        if (!e.heliOrigins.empty()) heli->heli_origin = e.heliOrigins;
        if (!e.heliDestinations.empty()) heli->heli_dest = e.heliDestinations;
    }
    return go;
}

}  // namespace

void LevelOrganiser::handPath(eng::GameObject* enemy, const eng::Ref<eng::WaypointPath>& path) {
    // A missing path leaves the mover's current path untouched, so records without a path can be
    // passed in freely.
    if (!enemy || !path) return;
    if (auto* mover = enemy->GetComponent<eng::WaypointMover>()) mover->setPath(path);
}

void LevelOrganiser::Awake() {
    // Soldiers are what remains of the total after the vehicles: totalEnemies 20 with 3 tanks, 2
    // helicopters and no Humvees gives 15. Kinds without parameters count as 0.
    totalhumanEnemies = totalEnemies - (tankParams ? tankParams->enemiesCount : 0) -
                        (HeliParams ? HeliParams->enemiesCount : 0) -
                        (HumveeParams ? HumveeParams->enemiesCount : 0);
    allController = eng::FindObjectOfType<AllGameControllers>();
    // One flag per wave spawn point, true while the point is taken; the index matches the one in
    // wavesMeta.
    tankFillIndex.assign(tankParams ? tankParams->wavesMeta.size() : 0, false);
    HeliFillIndex.assign(HeliParams ? HeliParams->wavesMeta.size() : 0, false);
}

// Spawning goes on over several waits, so the missiles are handed out without waiting for the
// opening batch to be complete.
void LevelOrganiser::InitEnemies() {
    StartSequence(generateEnemies());
    if (allController) allController->setInitialMissiles(initialMissilesCount);
}

eng::Sequence LevelOrganiser::generateEnemies() {
    if (GameSceneController* b = battle()) b->InstantiateBomber(true);
    std::vector<EnemyMetaCopy> working;
    // An index outside the groups leaves the working list empty, and the soldier loop below then
    // does nothing.
    if (waveChunkCount >= 0 && waveChunkCount < int(chunks.size()))
        working = copies(chunks[size_t(waveChunkCount)].positionMeta);
    positionsToSelect = int(working.size());
    co_await Wait::seconds(0.1f);

    // Takes records from the front, so soldiers appear in the group's order. They are not added to
    // numbOfEnemy; the later waves add enemiesInFirstWave to it instead, and that full number
    // counts even if the group had fewer points.
    for (int i = 0; i < enemiesInFirstWave && !working.empty(); ++i) {
        spawnChunkSoldier(working.front());
        working.erase(working.begin());
        co_await Wait::seconds(0.15f);
    }
    // Moves on to the next group even when nothing was spawned, so the first later wave doesn't
    // reuse the opening one.
    waveChunkCount += 1;
    working.clear();

    if (tankParams) {
        working = copies(tankParams->initialMeta);
        // Draws points at random without repeating one. A failed spawn still counts and uses up
        // its record, so the loop ends after at most initialCount rounds or when the points run
        // out.
        for (int spawned = 0;
             spawned < tankParams->initialCount && tankParams->enemiesCount > 0 && !working.empty();
             ++spawned) {
            const int idx = eng::Random::Range(0, int(working.size()));
            // This reference points into working and is valid only until the erase below; don't
            // use it after that or across the wait.
            const EnemyMetaCopy& e = working[size_t(idx)];
            if (eng::GameObject* go = spawnVehicle(e)) {
                if (e.IsGenericShip)
                    if (auto* ai = go->GetComponent<TankAI>())
                        ai->selectedType = TankAI::enemyType(shipTypeOf(e.ShipType));
            }
            working.erase(working.begin() + idx);
            co_await Wait::seconds(0.15f);
        }
    }
    working.clear();
    if (HeliParams) {
        working = copies(HeliParams->initialMeta);
        // Same random draw as for the tanks, but no vehicle type is set here.
        for (int spawned = 0;
             spawned < HeliParams->initialCount && HeliParams->enemiesCount > 0 && !working.empty();
             ++spawned) {
            const int idx = eng::Random::Range(0, int(working.size()));
            spawnVehicle(working[size_t(idx)]);
            working.erase(working.begin() + idx);
            co_await Wait::seconds(0.15f);
        }
    }
    working.clear();
}

// Spawns one soldier wave from the current group, then advances both the wave counter and the
// group index. Tank, helicopter and fixed-point waves also end up here when their own points are
// exhausted, so those waves advance the counters too.
eng::Sequence LevelOrganiser::generateEnemiesWave() {
    std::vector<EnemyMetaCopy> working;
    if (waveChunkCount >= 0 && waveChunkCount < int(chunks.size()))
        working = copies(chunks[size_t(waveChunkCount)].positionMeta);
    else
        eng::Log::warn("soldier wave without a spawn group (group " +
                       std::to_string(waveChunkCount) + "); it spawns nothing");
    positionsToSelect = int(working.size());
    co_await Wait::seconds(0.1f);

    const int S = enemiesInFirstWave, H = totalhumanEnemies;
    // The opening soldiers plus those spawned since must stay within the soldier budget. With H 15
    // and S 4, numbOfEnemy stops at 11, because 11 + 4 is no longer below 15.
    for (int i = 0; i < numberOfEnemiesInWave && numbOfEnemy + S < H && !working.empty(); ++i) {
        spawnChunkSoldier(working.front());
        working.erase(working.begin());
        numbOfEnemy += 1;
        co_await Wait::seconds(0.15f);
    }
    // Tested before the counter goes up: with totalEnemiesWaves 4 the bomber is requested at
    // mineWaveCount 0 and 1, but no longer at 2.
    if (mineWaveCount + 2 < totalEnemiesWaves)
        if (GameSceneController* b = battle()) b->InstantiateBomber(false);
    mineWaveCount += 1;
    waveChunkCount += 1;
}

// Uses the fixed points of enemyWavesMeta first, in order, with numbOfEnemy serving as both the
// count and the next index. Once they are used up, it hands over to a group wave and ends.
eng::Sequence LevelOrganiser::generateEnemiesWaveStatic() {
    co_await Wait::seconds(0.1f);
    const int S = enemiesInFirstWave, H = totalhumanEnemies;
    for (int i = 0; i < numberOfEnemiesInWave; ++i) {
        const int fixed = int(enemyWavesMeta.size());
        if (numbOfEnemy >= fixed && numbOfEnemy + S < H) {
            co_await generateEnemiesWave();
            co_return;
        }
        if (numbOfEnemy < fixed && numbOfEnemy + S < H) {
            // A null record spawns nothing but still uses its turn, since the counter must move
            // past it to reach the next point.
            if (const auto& m = enemyWavesMeta[size_t(numbOfEnemy)]) spawnPathSoldier(m->copy());
            numbOfEnemy += 1;
            co_await Wait::seconds(0.15f);
            continue;
        }
        co_return;
    }
}

// Picks a spawn point index for a vehicle wave. While isFill is set, it redraws until it finds a
// free slot and marks that slot as taken; with isFill clear, the first draw is returned and
// nothing is marked.
int LevelOrganiser::pickWaveIndex(int count, std::vector<bool>& fill, bool& isFill) {
    auto draw = [count] { return count <= 1 ? 0 : eng::Random::Between(0, count - 2); };
    int index = draw();
    int attempts = 0;
    while (isFill) {
        attempts += 1;
        index = draw();
        if (index >= 0 && index < int(fill.size()) && !fill[size_t(index)]) {
            fill[size_t(index)] = true;
            isFill = false;
        }
        // Bounds the search when the slots are taken: with 4 slots the fifth attempt is the last,
        // and its index is returned even if that slot is occupied.
        if (attempts > int(fill.size())) isFill = false;
    }
    return index;
}

// Maps the record's ShipType to the number that TankAI::enemyType takes: 0 becomes 1, 1 becomes 3,
// and other values become 5.
int LevelOrganiser::shipTypeOf(int shipType) {
    if (shipType == 0) return 1;
    if (shipType == 1) return 3;
    return 5;
}

eng::Sequence LevelOrganiser::generateTankWave(int waveNumb) {
    co_await Wait::seconds(0.2f);
    if (!tankParams) co_return;
    const int C = int(tankParams->wavesMeta.size());
    const int I = tankParams->initialCount, N = tankParams->enemiesCount;
    // A wave number outside the array gives a count of 0, so the wave ends without spawning.
    const int count = waveNumb >= 0 && waveNumb < int(tankParams->enemiesInWaveArray.size())
                          ? tankParams->enemiesInWaveArray[size_t(waveNumb)]
                          : 0;
    for (int i = 0; i < count; ++i) {
        // With 2 wave points, 1 tank at the start and 6 in total, the third tank due finds
        // numbOfTank 2: the budget still allows it (2 + 1 < 6), but the points are used up, so a
        // soldier wave replaces the rest.
        if (numbOfTank >= C && numbOfTank + I < N) {
            co_await generateEnemiesWave();
            co_return;
        }
        if (numbOfTank < C && numbOfTank + I < N) {
            const int index = pickWaveIndex(C, tankFillIndex, IsFillTank);
            if (const auto& m = tankParams->wavesMeta[size_t(index)]) {
                if (eng::GameObject* go = spawnVehicle(m->copy())) {
                    if (auto* h = go->GetComponent<EnemyHealth>()) {
                        h->IsFreeeTank = true;
                        // The vehicle carries its slot number, which is the index FreeIndex needs
                        // to release the same point.
                        h->Index = index;
                    }
                }
            }
            numbOfTank += 1;
            co_await Wait::seconds(0.1f);
            continue;
        }
        co_return;
    }
}

// Follows the tank wave step by step with the helicopter counters, slots and flags; a change to
// the budget or hand-over rule in one usually belongs in both.
eng::Sequence LevelOrganiser::generateHeliWave(int waveNumb) {
    co_await Wait::seconds(0.1f);
    if (!HeliParams) co_return;
    const int C = int(HeliParams->wavesMeta.size());
    const int I = HeliParams->initialCount, N = HeliParams->enemiesCount;
    const int count = waveNumb >= 0 && waveNumb < int(HeliParams->enemiesInWaveArray.size())
                          ? HeliParams->enemiesInWaveArray[size_t(waveNumb)]
                          : 0;
    for (int i = 0; i < count; ++i) {
        if (numbOfHeli >= C && numbOfHeli + I < N) {
            co_await generateEnemiesWave();
            co_return;
        }
        if (numbOfHeli < C && numbOfHeli + I < N) {
            const int index = pickWaveIndex(C, HeliFillIndex, IsFillHeli);
            if (const auto& m = HeliParams->wavesMeta[size_t(index)]) {
                if (eng::GameObject* go = spawnVehicle(m->copy())) {
                    if (auto* h = go->GetComponent<EnemyHealth>()) {
                        h->isFreeHeli = true;
                        h->Index = index;
                    }
                }
            }
            numbOfHeli += 1;
            co_await Wait::seconds(0.15f);
            continue;
        }
        co_return;
    }
}

// Marks a wave spawn point as free again: type 1 means tank slots and 2 helicopter slots. Other
// types and indices out of range are ignored.
void LevelOrganiser::FreeIndex(int index, int enemyType) {
    std::vector<bool>* fill = enemyType == 2   ? &HeliFillIndex
                              : enemyType == 1 ? &tankFillIndex
                                               : nullptr;
    if (fill && index >= 0 && index < int(fill->size())) (*fill)[size_t(index)] = false;
}

void LevelOrganiser::setRandomPlayerPosition(eng::Transform* t) {
    if (t && !playerSpawningPoints.empty()) {
        const auto& p =
            playerSpawningPoints[size_t(eng::Random::Range(0, int(playerSpawningPoints.size())))];
        if (p) {
            // Local values are copied, so the two places match in the world only if the point and
            // t have equivalent parents.
            t->setLocalPosition(p->localPosition());
            t->setLocalEulerAngles(p->localEulerAngles());
        }
    }
    if (!allController) return;
    // Runs even when t is null or there are no spawn points. The shorter list sets the limit: 5
    // controllers with 3 positions places ids 0 to 2.
    for (int id = 0;
         id < int(allController->allControllers.size()) && id < int(controllerPositions.size());
         ++id)
        allController->setControllerPosition(controllerPositions[size_t(id)].get(), id);
}

std::string LevelOrganiser::getRandomfailedString() const {
    // Returns a fixed text for an empty list, which also keeps the random index below from being
    // drawn over nothing.
    if (levelFailedStrings.empty()) return "Value Is Null";
    return levelFailedStrings[size_t(eng::Random::Range(0, int(levelFailedStrings.size())))];
}

}  // namespace dm
