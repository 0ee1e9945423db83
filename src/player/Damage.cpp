#include "player/Damage.h"

namespace dm {

void Damage::Start() {
    // to do
}

void Damage::Update() {
    // to do
}

void Damage::OnCollisionEnter(const eng::Collision& /*collision*/) {
    // to do
}

void Damage::Active() {
    // to do
}

void Damage::ExplosionDamage() {
    // to do
}

void Damage::NormalDamage(const eng::Collision& /*collision*/) {
    // to do
}

}  // namespace dm
