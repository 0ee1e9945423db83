/*
 * Decides what a press on an armour tier does and keeps the button sprites in step. press asks the
 * StoreManager about ownership and payment, then calls look for the new tier and the one it
 * replaces.
 */
#include "store/ArmourButtons.h"

#include "platform/ui/UIImage.h"
#include "store/StoreManager.h"

namespace dm {

void ArmourButtons::look(int tier, int which) const {
    if (tier >= 0 && size_t(tier) < buttons.size() && buttons[size_t(tier)] && which >= 0 &&
        size_t(which) < sprites.size())
        buttons[size_t(tier)]->sprite = sprites[size_t(which)];
}

ArmourButtons::Pressed ArmourButtons::press(StoreManager* s, int tier) const {
    if (!s || tier < 0 || size_t(tier) >= s->armourPackCoinPrice.size()) return Pressed::Nothing;
    // -1 means no armour is worn, so there is no old button to change back.
    const int was = s->GetSelectedArmour();
    if (tier == was) return Pressed::Nothing;
    if (s->isArmourPurchased(tier)) {
        // Bought before: swap the looks and put it on without charge.
        look(tier, 1);
        if (was != -1) look(was, 0);
        s->SetSelectedArmour(tier);
        return Pressed::Equipped;
    }
    if (!s->buyArmour(tier, s->armourPackCoinPrice[size_t(tier)])) return Pressed::NoCash;
    // Looks change only once the store confirms ownership. With tier 0 worn and 2 bought, button 2
    // gets sprites[1] and button 0 sprites[0].
    if (s->isArmourPurchased(tier)) {
        if (size_t(tier) < buttons.size() && buttons[size_t(tier)])
            buttons[size_t(tier)]->gameObject()->SetActive(true);
        look(tier, 1);
        if (was != -1) look(was, 0);
    }
    return Pressed::Bought;
}

}  // namespace dm
