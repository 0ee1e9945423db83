#include "hud/GiftUIController.h"

namespace dm {

void GiftUIController::OnDisable() {
    // to do
}

void GiftUIController::ShowGift(int /*id*/) {
    // to do
}

void GiftUIController::ShowGiftAfterVideo(int /*id*/) {
    // to do
}

void GiftUIController::OkPressed() {
    // to do
}

}  // namespace dm
