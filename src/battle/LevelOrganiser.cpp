#include "battle/LevelOrganiser.h"

namespace dm {

void LevelOrganiser::Awake() {
    // to do
}

void LevelOrganiser::InitEnemies() {
    // to do
}

eng::Sequence LevelOrganiser::generateEnemies() {
    co_return;  // to do
}

eng::Sequence LevelOrganiser::generateEnemiesWave() {
    co_return;  // to do
}

eng::Sequence LevelOrganiser::generateEnemiesWaveStatic() {
    co_return;  // to do
}

eng::Sequence LevelOrganiser::generateTankWave(int /*waveNumb*/) {
    co_return;  // to do
}

eng::Sequence LevelOrganiser::generateHeliWave(int /*waveNumb*/) {
    co_return;  // to do
}

void LevelOrganiser::FreeIndex(int /*index*/, int /*enemyType*/) {
    // to do
}

void LevelOrganiser::setRandomPlayerPosition(eng::Transform* /*t*/) {
    // to do
}

std::string LevelOrganiser::getRandomfailedString() const {
    return {};  // to do
}

}  // namespace dm
