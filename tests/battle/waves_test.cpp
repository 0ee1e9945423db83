// Spawning from the level records: the first batch, initial vehicles, the wave point draws and
// fill flags, the fixed soldier list handing over to chunk groups, and waves started by kill
// thresholds that must be met exactly.
#include <gtest/gtest.h>

#include <set>

#include "BattleFixture.h"
#include "platform/core/Random.h"

using namespace dm;
using battle_test::BattleFixture;
using battle_test::spawnLog;

namespace {

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
struct Waves : BattleFixture {};

}  // namespace

TEST_F(Waves, FirstBatchTakesTheGroupsPointsInOrderWithHealthAndFiringSpot) {
    // Declared outside the callback because it is set there and compared after the battle has run.
    eng::Transform* spot = nullptr;
    build([&](LevelOrganiser& l) {
        spot = eng::GameObject::Create("FiringSpot")->transform();
        l.totalEnemies = 10;
        l.enemiesInFirstWave = 3;
        ChunkPositions group;
        // Five points for a batch of three show that the batch stops at its size and takes from
        // the front. Position x and health 70 + i both encode the index, so a swapped or skipped
        // point is noticed.
        for (int i = 0; i < 5; ++i)
            group.positionMeta.emplace_back(point("t_soldier", {float(i), 0, 150}, 70 + i, spot));
        l.chunks.push_back(group);
    });
    run(1.5f);
    ASSERT_EQ(spawnLog().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(spawnLog()[size_t(i)].pos.x, float(i));
        EXPECT_EQ(spawnLog()[size_t(i)].health, 70 + i);
        EXPECT_EQ(spawnLog()[size_t(i)].destination, spot);
        // Spawned objects carry the template's name with the suffix added, so a search for the
        // bare name would miss them.
        EXPECT_EQ(spawnLog()[size_t(i)].name, "t_soldier(Clone)");
    }
    EXPECT_EQ(level->waveChunkCount, 1);
    EXPECT_EQ(gsc->waveCount, 1);
}

TEST_F(Waves, InitialTanksComeOnlyWhenTheKindIsSwitchedOnAndTakeDistinctPoints) {
    for (int enemiesCount : {0, 3}) {
        SCOPED_TRACE(enemiesCount);
        // The framework sets the fixture up once per test, not per loop pass. Tearing down first
        // closes the current battle, and the last SetUp is left for the framework's own TearDown
        // to match.
        TearDown();
        SetUp();
        build([&](LevelOrganiser& l) {
            l.enemiesInFirstWave = 0;
            // This count acts as the switch: with 0 no tank comes although initialCount asks for
            // two, and with 3 exactly those two come.
            l.tankParams->enemiesCount = enemiesCount;
            l.tankParams->initialCount = 2;
            l.tankParams->initialMeta = points("t_tank", 4, 190);
        });
        run(2.f);
        ASSERT_EQ(spawnLog().size(), enemiesCount ? 2u : 0u);
        if (enemiesCount) {
            EXPECT_NE(spawnLog()[0].pos.x, spawnLog()[1].pos.x);
        }
    }
}

// The function is static and works only on its arguments, so no battle is built. Both the list and
// the flag are passed by reference and changed by the call.
TEST(WaveIndex, OneDrawFromAllButTheLastPointAndAFreePointForTheFirstVehicle) {
    eng::Random::seed(11);
    std::vector<bool> fill(1, false);
    bool isFill = false;
    // With a single point, leaving out the last would leave nothing to draw from, yet the answer
    // must still be the valid index 0.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(LevelOrganiser::pickWaveIndex(1, fill, isFill), 0);

    fill.assign(4, false);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) seen.insert(LevelOrganiser::pickWaveIndex(4, fill, isFill));
    // Equality checks both sides: 0, 1 and 2 all turn up in 400 draws, and 3, the last point,
    // never does.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));

    // The first wave vehicle looks for a free point and takes it; the flag then stays off.
    fill = {true, false, true, false};
    isFill = true;
    // Points 0 and 2 are taken and 3 is outside the draw, which leaves 1 as the only right answer.
    EXPECT_EQ(LevelOrganiser::pickWaveIndex(4, fill, isFill), 1);
    EXPECT_FALSE(isFill);
    EXPECT_EQ(fill, (std::vector<bool>{true, true, true, false}));
    // With every drawable point taken it gives up after as many tries as the list is long.
    isFill = true;
    // Only point 3 is free now and it can't be drawn, so the index returned is one already taken.
    // Callers can't read the result as proof of a free point.
    int index = LevelOrganiser::pickWaveIndex(4, fill, isFill);
    EXPECT_FALSE(isFill);
    EXPECT_GE(index, 0);
    EXPECT_LE(index, 2);
}

TEST_F(Waves, FreeIndexClearsOnlyItsKindsPoint) {
    build([&](LevelOrganiser& l) {
        l.enemiesInFirstWave = 0;
        l.tankParams->wavesMeta = points("t_tank", 3, 190);
        l.HeliParams->wavesMeta = points("t_tank", 2, 200);
    });
    EXPECT_EQ(level->tankFillIndex.size(), 3u);
    EXPECT_EQ(level->HeliFillIndex.size(), 2u);
    // Everything starts as taken, so each cleared entry can be traced to one call below.
    level->tankFillIndex.assign(3, true);
    level->HeliFillIndex.assign(2, true);
    // The index comes first and the kind second: this clears entry 1 of the tanks, and the next
    // call clears entry 0 of the helicopters.
    level->FreeIndex(1, 1);
    level->FreeIndex(0, 2);
    level->FreeIndex(0, 0);  // another kind: nothing
    level->FreeIndex(7, 1);  // out of range: nothing
    EXPECT_EQ(level->tankFillIndex, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(level->HeliFillIndex, (std::vector<bool>{false, true}));
}

TEST_F(Waves, FixedListFirstThenAChunkWaveFromTheNextGroup) {
    build([&](LevelOrganiser& l) {
        l.totalEnemies = 20;
        l.enemiesInFirstWave = 2;
        l.numberOfEnemiesInWave = 3;
        l.totalEnemiesWaves = 5;
        ChunkPositions first, next;
        // The z value marks where a soldier came from: 150 for the first group, 170 for the next
        // and 130 for the fixed list.
        first.positionMeta = points("t_soldier", 2, 150);
        next.positionMeta = points("t_soldier", 4, 170);
        l.chunks = {first, next};
        // Four entries against a wave size of three leave one over, which forces the second wave
        // to cross from the list to a group.
        for (int i = 0; i < 4; ++i) {
            EnemyMeta* m = point("t_soldier", {float(i), 0, 130});
            m->stopPoint = {1, 3 + i};
            l.enemyWavesMeta.emplace_back(m);
        }
    });
    run(1.5f);
    ASSERT_EQ(spawnLog().size(), 2u);
    // Emptied so that the indices of the next wave start at 0 again.
    spawnLog().clear();

    level->StartSequence(level->generateEnemiesWaveStatic());
    run(1.f);
    ASSERT_EQ(spawnLog().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(spawnLog()[size_t(i)].pos.z, 130.f);  // fixed list, in order
        EXPECT_EQ(spawnLog()[size_t(i)].stopPoint, (std::vector<int>{1, 3 + i}));
    }
    spawnLog().clear();

    level->StartSequence(level->generateEnemiesWaveStatic());
    run(1.5f);
    ASSERT_EQ(spawnLog().size(), 4u);  // entry 3, then up to three from the next group
    EXPECT_FLOAT_EQ(spawnLog()[0].pos.z, 130.f);
    for (int i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(spawnLog()[size_t(i)].pos.z, 170.f);
    // Three soldiers from the first wave and four from the second; the two of the opening batch
    // are not counted.
    EXPECT_EQ(level->numbOfEnemy, 7);
    EXPECT_EQ(level->waveChunkCount, 2);
    EXPECT_EQ(level->mineWaveCount, 1);
}

TEST_F(Waves, LaterWavesStopAtTheSoldierTotal) {
    build([&](LevelOrganiser& l) {
        l.totalEnemies = 5;
        l.enemiesInFirstWave = 2;
        l.numberOfEnemiesInWave = 4;
        l.totalEnemiesWaves = 4;
        ChunkPositions g;
        // Each group has enough points for a full wave and there is one group for every wave, so
        // only the total can hold the spawning back. Without it, 2 + 3 * 4 = 14 soldiers could
        // come.
        g.positionMeta = points("t_soldier", 4, 150);
        l.chunks = {g, g, g, g};
    });
    run(1.5f);
    for (int wave = 0; wave < 3; ++wave) {
        level->StartSequence(level->generateEnemiesWave());
        run(1.5f);
    }
    EXPECT_EQ(spawnLog().size(), 5u);  // 2 at the start, then H - S = 3 over all waves
    EXPECT_EQ(level->numbOfEnemy, 3);
}

TEST_F(Waves, AWaveStartsOnTheKillThatEqualsItsThresholdAndNeverAfter) {
    build([&](LevelOrganiser& l) {
        // Far above what this test spawns, so the soldier total never gets in the way of a wave.
        l.totalEnemies = 30;
        l.enemiesInFirstWave = 1;
        l.numberOfEnemiesInWave = 1;
        l.totalEnemiesWaves = 3;
        l.waveGenerationCount = {0, 2, 2};  // wave 2 shares wave 1's count: it can never start
        ChunkPositions g;
        g.positionMeta = points("t_soldier", 2, 150);
        l.chunks = {g, g, g};
        l.tankParams->enemiesCount = 5;
        l.tankParams->totalWaves = 2;
        l.tankParams->waveGenerationCount = {0, 1};
        l.tankParams->enemiesInWaveArray = {0, 1};
        l.tankParams->wavesMeta = points("t_tank", 2, 190);
    });
    startRunning();
    gsc->IncrementEnemiesCountWithType(0);
    EXPECT_EQ(gsc->waveCount, 1);
    gsc->IncrementEnemiesCountWithType(0);
    EXPECT_EQ(gsc->waveCount, 2);
    // These are kills three to five. The next threshold is 2, already passed, and since only an
    // exact match counts the wave stays where it is.
    for (int i = 0; i < 3; ++i) gsc->IncrementEnemiesCountWithType(0);
    EXPECT_EQ(gsc->waveCount, 2);

    // Tank kills have their own count: five soldiers are dead by now, yet this is kill 1 for the
    // tanks and meets their threshold of 1.
    gsc->IncrementEnemiesCountWithType(1);
    EXPECT_EQ(gsc->tankWaveCount, 2);
    run(1.f);
    EXPECT_EQ(spawnedNamed("t_tank(Clone)"), 1);
    EXPECT_TRUE(spawnLog().back().freeTank);
    gsc->IncrementEnemiesCountWithType(1);
    run(1.f);
    EXPECT_EQ(spawnedNamed("t_tank(Clone)"), 1);  // past the last tank wave: nothing more
}
