/*
 * Turns to the target every frame; without one the rotation stays.
 */
#include "infantry/TargetLookAt.h"

namespace dm {

void TargetLookAt::Update() {
    if (eng::Transform* t = lookAtObj.get()) transform()->LookAt(t);
}

}  // namespace dm
