/*
 * Sells single consumables and armour tiers from a panel whose labels mirror the stored counts. A
 * consumable press goes through buyOne, which leaves the balance check and the write to
 * StoreManager, then either rereads the counts or opens the no-cash panel. An armour press goes to
 * ArmourButtons, and its answer picks the reaction here. The panel keeps no counts of its own, so
 * the labels are only right after UpdateUi has run again.
 */
#include "store/StoreCustom.h"

#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "core/SoundController.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
#include "store/ArmourButtons.h"
#include "store/StoreManager.h"
#include "store/StoreWeaponUiController.h"

namespace dm {

namespace {

void setText(const eng::Ref<eng::UIText>& t, int v) {
    if (t) t->text = std::to_string(v);
}

void purchaseSound() {
    if (SoundController* s = GameController::Instance()->soundController.get())
        s->PlayStoreProduct();
}

}  // namespace

// Looks in the cheapest place first: the reference already held, then the one registered in
// GameController, then a search of the scene. A hit is kept for later calls. The result can still
// be null, so callers test it.
StoreManager* StoreCustom::inventory() {
    if (!storeManager) storeManager = GameController::Instance()->storeManager;
    if (!storeManager) storeManager = eng::FindObjectOfType<StoreManager>(true);
    return storeManager.get();
}

void StoreCustom::Start() {
    inventory();
    if (!storeWeaponUiController) storeWeaponUiController = GetComponent<StoreWeaponUiController>();
    UpdateUi();
    ShowPrice();
}

void StoreCustom::refreshScreen() {
    StoreWeaponUiController* w = storeWeaponUiController.get();
    if (!w) return;
    if (w->refUpdateSliders) w->refUpdateSliders->UpdateAllLabels();  // the coin label
    if (w->refreshTopBar) w->refreshTopBar();
}

void StoreCustom::UpdateUi() {
    StoreManager* s = inventory();
    if (!s) return;
    setText(mediAmountText, s->GetMediPackCount());
    setText(missileAmountText, s->GetMissileCount());
    setText(airstrikeAmountText, s->GetAirStrikeCount());
    refreshScreen();
}

void StoreCustom::look(int tier, int which) {
    ArmourButtons{armourEquipBtns, armourEquippedTextures}.look(tier, which);
}

void StoreCustom::ShowPrice() {
    setText(mediPriceText, mediAmount);
    setText(missilePriceText, missileAmount);
    setText(airstrikePriceText, airstrikeAmount);
    setText(armourPriceText, armourAmount);
    StoreManager* s = inventory();
    if (!s) return;
    for (size_t t = 0; t < armourEquipBtns.size(); ++t) {
        if (!armourEquipBtns[t] || !s->isArmourPurchased(int(t))) continue;
        armourEquipBtns[t]->gameObject()->SetActive(true);
        look(int(t), 0);
    }
    // Must follow the loop: the equipped tier is also a bought one, and the loop would otherwise
    // put the bought look back over it. The value is -1 when no armour is equipped.
    look(s->GetSelectedArmour(), 1);
}

// The price is an argument and the stock is named by its key, so one path serves the three
// consumables. With 200 coins and a price of 150, 50 coins stay and the stock grows by one; with
// 120 coins nothing is written and the panel opens.
void StoreCustom::buyOne(int price, const std::string& key) {
    StoreManager* s = inventory();
    if (!s) return;
    if (s->buyStock(price, key, 1)) {
        purchaseSound();
        UpdateUi();
    } else if (storeWeaponUiController) {
        storeWeaponUiController->OpenNoCashPanel();
    }
}

void StoreCustom::MediPackPress() {
    buyOne(mediAmount, keys::MedicPackCount);
}

void StoreCustom::MissilePackPress() {
    buyOne(missileAmount, keys::MissilesCount);
}

void StoreCustom::AirstrikePackPress() {
    buyOne(airstrikeAmount, keys::AirStrikeCount);
}

void StoreCustom::ArmourPackPress(int tier) {
    switch (ArmourButtons{armourEquipBtns, armourEquippedTextures}.press(inventory(), tier)) {
        case ArmourButtons::Pressed::Nothing:
        // Neither of these results reaches UpdateUi, so the counts and the coin label stay as they
        // are.
        case ArmourButtons::Pressed::Equipped:
            return;
        case ArmourButtons::Pressed::NoCash:
            if (storeWeaponUiController) storeWeaponUiController->OpenNoCashPanel();
            break;
        case ArmourButtons::Pressed::Bought:
            purchaseSound();
            break;
    }
    UpdateUi();
}

}  // namespace dm
