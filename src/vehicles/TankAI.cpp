#include "vehicles/TankAI.h"

namespace dm {

void TankAI::Start() {
    // to do
}

void TankAI::Update() {
    // to do
}

void TankAI::FixedUpdate() {
    // to do
}

void TankAI::DoAttack() {
    // to do
}

void TankAI::MainShipShoot() {
    // to do
}

void TankAI::destroyTank() {
    // to do
}

void TankAI::CancelInvokesScript() {
    // to do
}

void TankAI::Enemy_AtPoint(int /*pointnumber*/) {
    // to do
}

void TankAI::StopHeli(int /*pointno*/) {
    // to do
}

void TankAI::StartHoMove() {
    // to do
}

void TankAI::PauseHoMove() {
    // to do
}

void TankAI::StopHoMove() {
    // to do
}

void TankAI::ChangeAirCraftSpeed() {
    // to do
}

void TankAI::shootViaMachine() {
    // to do
}

void TankAI::shootViaRocket() {
    // to do
}

void TankAI::Pos1RocketFire() {
    // to do
}

void TankAI::Pos2RocketFire() {
    // to do
}

void TankAI::FireRocket() {
    // to do
}

void TankAI::findTarget() {
    // to do
}

}  // namespace dm
