#include "infantry/TargetLookAt.h"

namespace dm {

void TargetLookAt::Update() {
    // to do
}

}  // namespace dm
