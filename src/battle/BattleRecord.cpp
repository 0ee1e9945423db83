/*
 * Tallies a battle's spawns, kills and paid items in the record held by the current run. The note
 * functions turn an object name or item into an array index and count only while that record is
 * valid, so calls outside a recorded battle change nothing.
 */
#include "battle/BattleRecord.h"

#include <algorithm>

#include "core/RunState.h"

namespace dm {

BattleRecord& BattleRecord::last() {
    return RunState::current().battle;
}

// Without a starting health the result is 1, which also avoids dividing by zero.
float BattleRecord::healthFraction() const {
    if (startHealth <= 0.f) return 1.f;
    return std::clamp(health / startHealth, 0.f, 1.f);
}

EnemyKind enemyKindOf(const std::string& name) {
    std::string t = name;
    static const std::string clone = "(Clone)";
    // Strips repeated suffixes, so tank(Clone)(Clone) still counts as a tank.
    while (t.size() >= clone.size() && t.compare(t.size() - clone.size(), clone.size(), clone) == 0)
        t.erase(t.size() - clone.size());
    if (t == "wave_soldier" || t == "older_soldier" || t == "paratrooper")
        return EnemyKind::Soldier;
    // The prefix is tested before the heli substring, so a name such as patrol_heli would count as
    // a patrol.
    if (t.rfind("patrol_", 0) == 0) return EnemyKind::Patrol;
    if (t == "tank") return EnemyKind::Tank;
    if (t == "humvee") return EnemyKind::Humvee;
    if (t.find("heli") != std::string::npos) return EnemyKind::Helicopter;
    if (t == "bomber") return EnemyKind::Bomber;
    return EnemyKind::Other;
}

const char* enemyKindName(EnemyKind kind) {
    // Indexed by the enum value, so the order here must follow EnemyKind.
    static const char* names[kEnemyKinds] = {"soldier",    "patrol", "tank", "humvee",
                                             "helicopter", "bomber", "other"};
    return names[size_t(kind)];
}

const char* paidUseName(PaidUse use) {
    static const char* names[kPaidUses] = {"missiles", "grenades", "air_strikes",
                                           "kits",     "armour",   "silencer"};
    return names[size_t(use)];
}

void BattleRecord::noteSpawned(const std::string& name) {
    if (BattleRecord& r = last(); r.valid) ++r.spawned[size_t(enemyKindOf(name))];
}

void BattleRecord::noteKilled(const std::string& name) {
    if (BattleRecord& r = last(); r.valid) ++r.killed[size_t(enemyKindOf(name))];
}

void BattleRecord::noteUsed(PaidUse use) {
    if (BattleRecord& r = last(); r.valid) ++r.used[size_t(use)];
}

}  // namespace dm
