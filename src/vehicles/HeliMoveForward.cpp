#include "vehicles/HeliMoveForward.h"

namespace dm {

void HeliMoveForward::moveForwardHeli() {
    // to do
}

void HeliMoveForward::rotateHeli() {
    // to do
}

void HeliMoveForward::DestroyHeli() {
    // to do
}

}  // namespace dm
