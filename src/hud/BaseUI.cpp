#include "hud/BaseUI.h"

namespace dm {

void BaseUI::Awake() {
    // to do
}

void BaseUI::UIClicks(const std::string& /*action*/) {
    // to do
}

void BaseUI::ShowStore() {
    // to do
}

}  // namespace dm
