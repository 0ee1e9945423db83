#pragma once
// The outcome of the last battle of the run, kept outside the battle scene so that it can
// still be read after the game has gone back to the menu (automation and the run summary).
#include <array>
#include <string>

namespace dm {

// The kinds of enemy the battle record counts. A spawn's kind comes from its template's name
// (a copy is named after its template, followed by "(Clone)"), so a new template needs no
// change here when its name says its kind: "wave_soldier", "older_soldier" and "paratrooper" (a
// soldier dropped from a helicopter) are soldiers, every "patrol_..." template a patrol, "tank",
// "humvee", every template whose name holds "heli" a helicopter, "bomber" the suicide bomber;
// anything else counts as "other".
enum class EnemyKind { Soldier, Patrol, Tank, Humvee, Helicopter, Bomber, Other };
constexpr int kEnemyKinds = 7;
// The kind of a template or of a copy of one.
EnemyKind enemyKindOf(const std::string& templateOrCopyName);
// "soldier", "patrol", "tank", "humvee", "helicopter", "bomber", "other".
const char* enemyKindName(EnemyKind kind);

// The paid actions of the battle: a missile that left, a grenade thrown, an air strike
// called, a tool kit (medi-pack) used, armour put on, the silencer fitted.
enum class PaidUse { Missile, Grenade, AirStrike, Kit, Armour, Silencer };
constexpr int kPaidUses = 6;
// "missiles", "grenades", "air_strikes", "kits", "armour", "silencer".
const char* paidUseName(PaidUse use);

struct BattleRecord {
    bool valid = false;                      // a battle has started in this run
    std::string result = "running";          // "running", "won" or "lost"
    int mission = 0;                         // mission of the battle
    int level = 0;                           // level of the battle
    std::array<int, 3> kills{0, 0, 0};       // soldiers, tanks, helicopters destroyed
    std::array<int, 3> targets{0, 0, 0};     // soldiers, tanks, helicopters to destroy
    float startHealth = 0.f;                 // bases' total health at the start
    float health = 0.f;                      // bases' total health now (or at the end)
    std::array<int, kEnemyKinds> spawned{};  // enemies that entered, by EnemyKind
    std::array<int, kEnemyKinds> killed{};   // enemies destroyed by the player, by EnemyKind
    std::array<int, kPaidUses> used{};       // paid actions taken, by PaidUse

    // The record of this run (a new run starts with a blank one).
    static BattleRecord& last();
    // Bases' health now over the start (1 when there were no bases).
    float healthFraction() const;

    // Counting into the record of the battle under way (nothing while no battle has started).
    static void noteSpawned(const std::string& templateOrCopyName);
    static void noteKilled(const std::string& templateOrCopyName);
    static void noteUsed(PaidUse use);
};

}  // namespace dm
