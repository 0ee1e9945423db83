#include "infantry/DamageByEnemy.h"

namespace dm {

void DamageByEnemy::Start() {
    // to do
}

void DamageByEnemy::Update() {
    // to do
}

void DamageByEnemy::OnCollisionEnter(const eng::Collision& /*collision*/) {
    // to do
}

void DamageByEnemy::Active() {
    // to do
}

void DamageByEnemy::ExplosionDamage() {
    // to do
}

void DamageByEnemy::NormalDamage(const eng::Collision& /*collision*/) {
    // to do
}

}  // namespace dm
