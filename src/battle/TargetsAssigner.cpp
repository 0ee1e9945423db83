#include "battle/TargetsAssigner.h"

#include "platform/core/Random.h"
#include "player/UniversalController.h"

namespace dm {

void TargetsAssigner::Start() {
    UniversalController::Instance()->targetsHandler = this;
    x = -1;
    unique_pos.clear();
    for (const auto& t : hidingTarget) {
        UniquePos p;
        if (t) {
            const glm::vec3 w = t->position();
            p = {w.x, w.y, w.z, true};
        }
        p.occupied = true;  // free
        unique_pos.push_back(p);
    }
}

int TargetsAssigner::hideEnemyIndex() {
    // With every spot taken there is nothing to hand out: say so at once instead of drawing
    // for ever.
    bool anyFree = false;
    for (const UniquePos& p : unique_pos) anyFree = anyFree || p.occupied;
    if (!anyFree) return -1;
    do {
        selectedPos = eng::Random::Range(0, int(unique_pos.size()));
    } while (!unique_pos[size_t(selectedPos)].occupied);
    unique_pos[size_t(selectedPos)].occupied = false;
    hidingIndex = selectedPos;
    return hidingIndex;
}

void TargetsAssigner::reset_IndexSpace(int index) {
    if (index >= 0 && index < int(unique_pos.size())) unique_pos[size_t(index)].occupied = true;
}

}  // namespace dm
