/*
 * Turns the object to civil at the start and again every frame, so a moving civilian stays in aim.
 */
#include "infantry/EnemyPointingCivil.h"

namespace dm {

void EnemyPointingCivil::Start() {
    if (civil) transform()->LookAt(civil->transform());
}

void EnemyPointingCivil::Update() {
    if (civil) transform()->LookAt(civil->transform());
}

}  // namespace dm
