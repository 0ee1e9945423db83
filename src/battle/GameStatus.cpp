#include "battle/GameStatus.h"

namespace dm {

void GameStatus::Start() {
    // to do
}

void GameStatus::StartMessage() {
    // to do
}

void GameStatus::ShowText(bool /*isBaseDown*/, int /*index*/) {
    // to do
}

void GameStatus::RepairingHealthDialogue() {
    // to do
}

void GameStatus::PlayReverse() {
    // to do
}

void GameStatus::HidePanel() {
    // to do
}

}  // namespace dm
