/*
 * Fills and opens the gift window, adding the gift to the inventory as it opens. OkPressed hides
 * the window, then hands control back to the HUD and the joystick. A gift waiting for a video is
 * held only in defaultId, which is lost once the window is disabled.
 */
#include "hud/GiftUIController.h"

#include "core/GameController.h"
#include "hud/UIController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIText.h"
#include "player/JoystickEnabler.h"
#include "store/StoreManager.h"

namespace dm {

namespace {

// Prefers the game controller's store and searches the scene only when that is empty; the result
// can still be null.
StoreManager* inventory() {
    if (StoreManager* s = GameController::Instance()->storeManager.get()) return s;
    return eng::FindObjectOfType<StoreManager>();
}

void setActive(eng::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

void GiftUIController::OnDisable() {
    defaultId = 0;
}

void GiftUIController::ShowGift(int id) {
    // The layout is reset each time, since the window object is reused between gifts.
    if (videoBtn) videoBtn->gameObject()->SetActive(false);
    isVideoBtn = false;
    if (okBtn) okBtn->gameObject()->SetActive(true);
    setActive(withVideoBtnsPanel.get(), false);
    setActive(normalGiftBtnsPanel.get(), true);
    StoreManager* s = inventory();
    switch (id) {
        case 1:
            if (text) text->text = "Congratulation, you have been awarded with an extra Medipack";
            if (s) s->GiveMediPack(1);
            break;
        case 3:
            if (text) text->text = "Congratulation, you have been awarded with 300 Coins";
            if (s) s->addCoins(300);
            break;
        case 6:
            // This gift changes only the text; no stock is touched here.
            if (text) text->text = "Congratulation, Sniper Unlocked!!";
            break;
        default:
            break;  // other gifts leave the text and the stock alone
    }
    gameObject()->SetActive(true);
}

void GiftUIController::ShowGiftAfterVideo(int id) {
    defaultId = id;
    gameObject()->SetActive(true);
}

void GiftUIController::OkPressed() {
    gameObject()->SetActive(false);
    if (UIController* hud = eng::FindObjectOfType<UIController>()) hud->GiftCB();
    if (auto* j = eng::FindObjectOfType<JoystickEnabler>()) j->enableJoystick();
}

}  // namespace dm
