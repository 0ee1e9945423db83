#include "hud/LevelFailedUI.h"

namespace dm {

void LevelFailedUI::OnEnable() {
    // to do
}

void LevelFailedUI::Start() {
    // to do
}

void LevelFailedUI::ReplayPress() {
    // to do
}

void LevelFailedUI::MainMenuPress() {
    // to do
}

void LevelFailedUI::CongratsOkBtn() {
    // to do
}

}  // namespace dm
