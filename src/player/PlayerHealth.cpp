#include "player/PlayerHealth.h"

namespace dm {

void PlayerHealth::Start() {
    // to do
}

void PlayerHealth::DamagePlayer(float /*damagValue*/, bool /*via_tank*/) {
    // to do
}

void PlayerHealth::Damage(int /*damaghValue*/, bool /*last_Lion*/) {
    // to do
}

void PlayerHealth::resetPlayerHealth() {
    // to do
}

void PlayerHealth::DamageEffect() {
    // to do
}

void PlayerHealth::ShowgameOverEffect() {
    // to do
}

void PlayerHealth::Test() {
    // to do
}

}  // namespace dm
