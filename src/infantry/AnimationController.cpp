#include "infantry/AnimationController.h"

namespace dm {

void AnimationController::Walk() {
    // to do
}

void AnimationController::Run() {
    // to do
}

void AnimationController::Attack() {
    // to do
}

void AnimationController::CalmDown() {
    // to do
}

void AnimationController::Idle() {
    // to do
}

void AnimationController::CanHit() {
    // to do
}

void AnimationController::CanDie() {
    // to do
}

}  // namespace dm
