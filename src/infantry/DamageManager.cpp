#include "infantry/DamageManager.h"

namespace dm {

void DamageManager::ApplyDamage(int /*d*/) {
    // to do
}

void DamageManager::Dead() {
    // to do
}

}  // namespace dm
