#include "battle/BattleRecord.h"

#include <algorithm>

namespace dm {

BattleRecord& BattleRecord::last() {
    static BattleRecord record;
    return record;
}

void BattleRecord::reset() {
    last() = BattleRecord{};
}

float BattleRecord::healthFraction() const {
    if (startHealth <= 0.f) return 1.f;
    return std::clamp(health / startHealth, 0.f, 1.f);
}

}  // namespace dm
