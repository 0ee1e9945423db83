#include "battle/BattleRecord.h"

#include <algorithm>

#include "core/RunState.h"

namespace dm {

BattleRecord& BattleRecord::last() {
    return RunState::current().battle;
}

float BattleRecord::healthFraction() const {
    if (startHealth <= 0.f) return 1.f;
    return std::clamp(health / startHealth, 0.f, 1.f);
}

}  // namespace dm
