#include "infantry/DamageSideDetection.h"

namespace dm {

void DamageSideDetection::OnTriggerEnter(eng::Collider* /*other*/) {
    // to do
}

}  // namespace dm
