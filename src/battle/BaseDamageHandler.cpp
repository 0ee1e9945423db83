#include "battle/BaseDamageHandler.h"

namespace dm {

void BaseDamageHandler::Awake() {
    // to do
}

void BaseDamageHandler::Start() {
    // to do
}

void BaseDamageHandler::Update() {
    // to do
}

void BaseDamageHandler::DamageBase(float /*damage*/, bool /*isRocket*/) {
    // to do
}

void BaseDamageHandler::BomberDamage() {
    // to do
}

void BaseDamageHandler::Refill_health() {
    // to do
}

void BaseDamageHandler::Restart() {
    // to do
}

}  // namespace dm
