#include "store/StoreCustom.h"

#include "core/GameController.h"
#include "core/PrefKeys.h"
#include "core/SoundController.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIText.h"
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
    if (tier >= 0 && size_t(tier) < armourEquipBtns.size() && armourEquipBtns[size_t(tier)] &&
        size_t(which) < armourEquippedTextures.size())
        armourEquipBtns[size_t(tier)]->sprite = armourEquippedTextures[size_t(which)];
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
    look(s->GetSelectedArmour(), 1);
}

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
    StoreManager* s = inventory();
    if (!s || tier < 0 || size_t(tier) >= s->armourPackCoinPrice.size()) return;
    const int was = s->GetSelectedArmour();
    if (tier == was) return;
    if (s->isArmourPurchased(tier)) {
        look(tier, 1);
        if (was != -1) look(was, 0);
        s->SetSelectedArmour(tier);
        return;
    }
    if (!s->buyArmour(tier, s->armourPackCoinPrice[size_t(tier)])) {
        if (storeWeaponUiController) storeWeaponUiController->OpenNoCashPanel();
    } else {
        purchaseSound();
        if (s->isArmourPurchased(tier)) {
            if (size_t(tier) < armourEquipBtns.size() && armourEquipBtns[size_t(tier)])
                armourEquipBtns[size_t(tier)]->gameObject()->SetActive(true);
            look(tier, 1);
            if (was != -1) look(was, 0);
        }
    }
    UpdateUi();
}

}  // namespace dm
