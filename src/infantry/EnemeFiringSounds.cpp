#include "infantry/EnemeFiringSounds.h"

namespace dm {

void EnemeFiringSounds::Awake() {
    // to do
}

void EnemeFiringSounds::take_posSound() {
    // to do
}

void EnemeFiringSounds::HeliSounds() {
    // to do
}

void EnemeFiringSounds::playFireSound() {
    // to do
}

void EnemeFiringSounds::play_tankMoveSound() {
    // to do
}

void EnemeFiringSounds::playDeathSound() {
    // to do
}

}  // namespace dm
