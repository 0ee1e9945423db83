#include "infantry/EnemyHealth.h"

namespace dm {

void EnemyHealth::Start() {
    // to do
}

void EnemyHealth::DamageEnemy(bool /*bullet*/, bool /*damageFromBullet*/, int /*d*/) {
    // to do
}

void EnemyHealth::ApplyDamage(int /*d*/) {
    // to do
}

void EnemyHealth::setAirAttack() {
    // to do
}

void EnemyHealth::alertSelf() {
    // to do
}

int EnemyHealth::M_G_Damage() const {
    return {};  // to do
}

int EnemyHealth::R_L_Damage() const {
    return {};  // to do
}

void EnemyHealth::SetHealthAccordingToLevel() {
    // to do
}

}  // namespace dm
