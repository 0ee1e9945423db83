#include "infantry/CharacterEnemyFiring.h"

namespace dm {

void CharacterEnemyFiring::Start() {
    // to do
}

void CharacterEnemyFiring::FixedUpdate() {
    // to do
}

void CharacterEnemyFiring::enemyFire() {
    // to do
}

void CharacterEnemyFiring::playFireSound() {
    // to do
}

void CharacterEnemyFiring::PlaySound(const eng::ClipPtr& /*clip*/) {
    // to do
}

void CharacterEnemyFiring::PlayHit() {
    // to do
}

void CharacterEnemyFiring::Dead() {
    // to do
}

void CharacterEnemyFiring::DisbleRigidbody() {
    // to do
}

}  // namespace dm
