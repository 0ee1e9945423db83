#include "infantry/DamageManagercs.h"

namespace dm {

void DamageManagercs::Start() {
    // to do
}

void DamageManagercs::ApplyDamage(float /*damage*/) {
    // to do
}

}  // namespace dm
