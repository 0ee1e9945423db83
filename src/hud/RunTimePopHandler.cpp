#include "hud/RunTimePopHandler.h"

namespace dm {

void RunTimePopHandler::OnEnable() {
    // to do
}

void RunTimePopHandler::OnDisable() {
    // to do
}

void RunTimePopHandler::showPopUp(int /*popUpId*/) {
    // to do
}

void RunTimePopHandler::showPopUp(const std::string& /*msg*/) {
    // to do
}

void RunTimePopHandler::showPopUp(const std::string& /*msg*/, eng::GameObject* /*g*/) {
    // to do
}

void RunTimePopHandler::disablePopup() {
    // to do
}

void RunTimePopHandler::Disable() {
    // to do
}

void RunTimePopHandler::OnClick() {
    // to do
}

}  // namespace dm
