#pragma once
// The compact consumables panel of the weapon upgrade screen: one medi-pack, missile or air
// strike at a time for the prices set on the screen, and the armour tiers as the store sells
// them; a short balance opens the screen's not-enough-coins panel.
#include <string>
#include <vector>

#include "battle/EngineForward.h"
#include "platform/scene/World.h"

namespace dm {

class StoreManager;
class StoreWeaponUiController;

class StoreCustom : public eng::Behaviour {
  public:
    eng::Ref<eng::UIText> mediAmountText, missileAmountText, airstrikeAmountText;  // counts
    int mediAmount = 150, missileAmount = 120, airstrikeAmount = 150, armourAmount = 200;
    eng::Ref<eng::UIText> mediPriceText, missilePriceText, airstrikePriceText, armourPriceText;
    eng::Ref<StoreManager> storeManager;
    eng::Ref<StoreWeaponUiController> storeWeaponUiController;  // on the same object
    std::vector<std::string> armourEquippedTextures;            // sprites: [0] bought, [1] on
    std::vector<eng::Ref<eng::UIImage>> armourEquipBtns;        // one per armour tier

    // Finds the inventory and the screen, then fills the counts and prices.
    void Start() override;
    // The counts (and the screen's coin label).
    void UpdateUi();
    // The prices and the armour buttons' looks.
    void ShowPrice();
    // One medi-pack for mediAmount.
    void MediPackPress();
    // One missile for missileAmount.
    void MissilePackPress();
    // One air strike for airstrikeAmount.
    void AirstrikePackPress();
    // Equips a bought armour tier, or buys it at the store's tier price.
    void ArmourPackPress(int tier);

  private:
    StoreManager* inventory();
    void buyOne(int price, const std::string& key);
    void look(int tier, int which);
    void refreshScreen();
};

}  // namespace dm
