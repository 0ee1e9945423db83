#include "battle/GameSceneController.h"

namespace dm {

void GameSceneController::Awake() {
    // to do
}

void GameSceneController::Start() {
    // to do
}

void GameSceneController::Update() {
    // to do
}

eng::Sequence GameSceneController::SetUpSequence() {
    co_return;  // to do
}

void GameSceneController::setPlayer() {
    // to do
}

void GameSceneController::setGunsParameters() {
    // to do
}

void GameSceneController::showIntro() {
    // to do
}

void GameSceneController::skipIntro() {
    // to do
}

void GameSceneController::startGame() {
    // to do
}

void GameSceneController::startTouches() {
    // to do
}

void GameSceneController::showTime() {
    // to do
}

void GameSceneController::AlertEnemies() {
    // to do
}

void GameSceneController::DestroyIntroScene() {
    // to do
}

void GameSceneController::checkTutorial() {
    // to do
}

std::string GameSceneController::getTimeString(float /*t*/) {
    return {};  // to do
}

void GameSceneController::IncrementEnemiesCountWithType(int /*type*/) {
    // to do
}

void GameSceneController::ManageAndGenerateWaves() {
    // to do
}

void GameSceneController::CheckGameProgress() {
    // to do
}

void GameSceneController::GameComplete() {
    // to do
}

eng::Sequence GameSceneController::WinningSequence() {
    co_return;  // to do
}

void GameSceneController::BaseIsDestroyed() {
    // to do
}

void GameSceneController::GameOver(int /*mode*/) {
    // to do
}

void GameSceneController::GameOver1() {
    // to do
}

eng::Sequence GameSceneController::GameOverSequence(int /*mode*/) {
    co_return;  // to do
}

void GameSceneController::PlayerContinueTheGame() {
    // to do
}

void GameSceneController::EndContinue() {
    // to do
}

void GameSceneController::SetPlayersHealth(float /*h*/) {
    // to do
}

void GameSceneController::ShowBaseAttack(bool /*isdestroy*/, int /*index*/) {
    // to do
}

void GameSceneController::ShowRepairEffect() {
    // to do
}

void GameSceneController::RefillHealth() {
    // to do
}

void GameSceneController::healthCollectedIncrement() {
    // to do
}

void GameSceneController::ShieldBehavious(bool /*isEnable*/) {
    // to do
}

void GameSceneController::ChangePlayerPos(int /*val*/) {
    // to do
}

void GameSceneController::StartBlinkingPlayer(const std::string& /*hitloc*/) {
    // to do
}

void GameSceneController::PlayPlayerSound() {
    // to do
}

void GameSceneController::InstantiateBomber(bool /*isfirstwave*/) {
    // to do
}

void GameSceneController::SendBomber() {
    // to do
}

void GameSceneController::PlayBomberSound(bool /*isDie*/) {
    // to do
}

void GameSceneController::GiveGift() {
    // to do
}

void GameSceneController::ShowPopUp() {
    // to do
}

void GameSceneController::addCoins(int /*n*/) {
    // to do
}

}  // namespace dm
