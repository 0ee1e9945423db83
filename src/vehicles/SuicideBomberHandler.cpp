#include "vehicles/SuicideBomberHandler.h"

namespace dm {

void SuicideBomberHandler::Start() {
    // to do
}

void SuicideBomberHandler::FixedUpdate() {
    // to do
}

void SuicideBomberHandler::LateUpdate() {
    // to do
}

void SuicideBomberHandler::OnCollisionEnter(const eng::Collision& /*collision*/) {
    // to do
}

void SuicideBomberHandler::StartPlayer() {
    // to do
}

void SuicideBomberHandler::waitForblast() {
    // to do
}

void SuicideBomberHandler::Blast() {
    // to do
}

void SuicideBomberHandler::DieBomber() {
    // to do
}

void SuicideBomberHandler::PlaySound(float /*sec*/) {
    // to do
}

}  // namespace dm
