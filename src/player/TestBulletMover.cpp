#include "player/TestBulletMover.h"

namespace dm {

void TestBulletMover::Awake() {
    // to do
}

void TestBulletMover::Update() {
    // to do
}

}  // namespace dm
