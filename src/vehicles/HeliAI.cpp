#include "vehicles/HeliAI.h"

namespace dm {

void HeliAI::Start() {
    // to do
}

void HeliAI::Update() {
    // to do
}

void HeliAI::heli_canStart() {
    // to do
}

void HeliAI::canChase() {
    // to do
}

void HeliAI::heliFire() {
    // to do
}

void HeliAI::destroyTank() {
    // to do
}

}  // namespace dm
