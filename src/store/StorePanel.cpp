/*
 * Pauses the battle behind a small panel and restores it afterwards. showPanel stops time and
 * records which joystick layout it hid, both here and in the overlay store; yesTostore swaps the
 * card for the overlay; backfromPanel uses the record to bring the layout back.
 */
#include "store/StorePanel.h"

#include "platform/time/Time.h"
#include "store/store.h"

namespace dm {

namespace {

bool shown(const eng::Ref<eng::GameObject>& g) {
    return g && g->activeSelf();
}

}  // namespace

void StorePanel::showPanel() {
    eng::Time::setTimeScale(0.f);
    if (card) card->SetActive(true);
    if (storepanel) storepanel->SetActive(true);
    bool any = true;
    if (shown(joystic)) {
        joystic->SetActive(false);
        joystic1 = true;
    } else if (shown(joystic2)) {
        joystic2->SetActive(false);
        joystic1 = false;
    } else {
        // No layout was visible: joystic1 keeps its earlier value, and the false flag tells
        // backfromPanel to leave both layouts alone.
        any = false;
    }
    if (storee) {
        storee->joystic1InUse = joystic1;
        storee->joysticWasShown = any;
    }
}

void StorePanel::yesTostore() {
    if (!storee) return;
    // The overlay draws over the panel; the panel's own buttons must not take its presses.
    if (card) card->SetActive(false);
    storee->showStore();
}

void StorePanel::backfromPanel() {
    eng::Time::setTimeScale(1.f);
    // Without a linked store there is no record of a hidden layout, so one is assumed and joystic1
    // decides which.
    const bool hadOne = !storee || storee->joysticWasShown;
    if (hadOne) {
        if (joystic1) {
            if (joystic) joystic->SetActive(true);
            if (joystic2) joystic2->SetActive(false);
        } else {
            if (joystic) joystic->SetActive(false);
            if (joystic2) joystic2->SetActive(true);
        }
    }
    if (storepanel) storepanel->SetActive(false);
}

}  // namespace dm
