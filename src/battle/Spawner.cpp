#include "battle/Spawner.h"

namespace dm {

void Spawner::Start() {
    // to do
}

void Spawner::Update() {
    // to do
}

}  // namespace dm
