#include "hud/TutorialUIController.h"

namespace dm {

void TutorialUIController::ShowTutorial() {
    // to do
}

void TutorialUIController::ClickAt(const std::string& /*action*/) {
    // to do
}

void TutorialUIController::ActiveAfterDelay() {
    // to do
}

}  // namespace dm
