#include "battle/TargetsAssigner.h"

namespace dm {

void TargetsAssigner::Start() {
    // to do
}

int TargetsAssigner::hideEnemyIndex() {
    return {};  // to do
}

void TargetsAssigner::reset_IndexSpace(int /*index*/) {
    // to do
}

}  // namespace dm
