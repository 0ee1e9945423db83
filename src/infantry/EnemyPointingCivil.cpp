#include "infantry/EnemyPointingCivil.h"

namespace dm {

void EnemyPointingCivil::Start() {
    // to do
}

void EnemyPointingCivil::Update() {
    // to do
}

}  // namespace dm
