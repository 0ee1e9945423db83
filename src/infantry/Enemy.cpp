#include "infantry/Enemy.h"

namespace dm {

void Enemy::Start() {
    // to do
}

void Enemy::Update() {
    // to do
}

void Enemy::Attack() {
    // to do
}

void Enemy::Fire() {
    // to do
}

void Enemy::Dead() {
    // to do
}

void Enemy::GetHit(float /*damage*/) {
    // to do
}

bool Enemy::isTargetSeen() const {
    return {};  // to do
}

glm::vec3 Enemy::getTargetDestination() const {
    return {};  // to do
}

}  // namespace dm
